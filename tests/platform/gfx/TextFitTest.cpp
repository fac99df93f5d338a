// A text wrapped into a few lines, the last cut with dots when the rest does
// not fit: nothing lost before the cut, no line wider than its field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/TextFit.h"

namespace {

using platform::gfx::WrapTextCutLast;

// Eight pixels a byte.
int Measure(std::string_view text) { return int(text.size()) * 8; }

TEST(TextFitTest, WrappedIntoAFewLinesTheLastCutWithDots)
{
    struct Case {
        std::string text;
        int width;
        std::size_t lines;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        { "Short", 80, 2, { "Short" } },
        { "Demo: Saint-Ovrin and the Orvette", 160, 2, { "Demo: Saint-Ovrin", "and the Orvette" } },
        { "one two three four five six", 80, 2, { "one two", "three f..." } },
        { "one two three four five six", 80, 1, { "one two..." } },
        { std::string(30, 'N'), 80, 2, { std::string(10, 'N'), std::string(7, 'N') + "..." } },
        { "", 80, 2, {} },
        { "anything", 80, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.lines));
        const std::vector<std::string> shown = WrapTextCutLast(c.text, c.width, Measure, c.lines);
        EXPECT_EQ(shown, c.shown);
        for (const std::string& line : shown)
            EXPECT_LE(Measure(line), c.width);
    }
}

} // namespace
