#pragma once
// The scenario information page as a player sees it, judged by its points:
// every text inside a field of the page's picture, something in each field,
// a label just above each one. Shared by the headless page test and the
// built program's test on the screen.

#include <algorithm>
#include <iterator>
#include <string>

#include "frame/ScenarioInfoDialog.h"
#include "platform/gfx/Surface.h"

// A text's point: white, or a glyph's smoothed edge on a dark well (the
// picture's own colours are tan, olive and near-black).
inline bool IsPageText(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return std::min({ RedOf(p), GreenOf(p), BlueOf(p) }) >= 150;
}
// A label's point: the labels' tan, or close to it.
inline bool IsPageLabel(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return RedOf(p) > 190 && GreenOf(p) > 165 && BlueOf(p) >= 90 && BlueOf(p) < 150;
}

// What is wrong with the page standing at `page` of `shown`; empty when
// nothing is.
inline std::string PageTextFaults(const platform::gfx::Surface& shown, platform::Rect page)
{
    using Page = CScenarioInfoDialog;
    const auto at = [&](int x, int y) { return shown.GetPixel(page.left + x, page.top + y); };
    int inField[std::size(Page::kFields)] = {};
    int outside = 0;
    std::string faults;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            if (!IsPageText(at(x, y)))
                continue;
            bool inside = false;
            for (std::size_t f = 0; f < std::size(Page::kFields); ++f)
                if (Page::kFields[f].Contains({ x, y })) {
                    ++inField[f];
                    inside = true;
                }
            if (!inside && outside++ == 0)
                faults
                    += "text outside the fields, the first at " + std::to_string(x) + ", " + std::to_string(y) + "; ";
        }
    for (std::size_t f = 0; f < std::size(Page::kFields); ++f) {
        if (inField[f] <= 20)
            faults += std::string(Page::kLabels[f]) + ": nothing in its field; ";
        const platform::Rect field = Page::kFields[f];
        int label = 0;
        for (int y = field.top - 15; y < field.top; ++y)
            for (int x = field.left; x < field.right; ++x)
                label += IsPageLabel(at(x, y)) ? 1 : 0;
        if (label <= 20)
            faults += std::string(Page::kLabels[f]) + ": no label above its field; ";
    }
    return faults;
}
