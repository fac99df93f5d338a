#pragma once
// Screen 6, the random map screen: the player picks a region (the region
// dialog, on every entry), sets the map's size, base elevation, the three
// water toggles and the region's terrain sliders, and generates
// "Random.MAP", which the map editor ("vlmap") then opens. The region
// decides the backdrop (which carries every label) and the sliders shown.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/generator/RandomMap.h"
#include "launcher/randommap/TerrainSliderLayout.h"
#include "launcher/shell/Colour16.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "launcher/shell/Slider.h"

class LauncherShell;

// The name of the place-name list "mapname<set>.txt": 2 "Poland" ... 23
// "Pacific Islands", any other set "Chinese".
std::string_view GetPlaceNameSetName(int set);

class RandomMapScreen final : public LauncherScreen {
public:
    static constexpr ScreenId kId = 6;
    static constexpr const char* kMapFileName = "Random.MAP";
    static constexpr const char* kMapEditor = "vlmap";
    static constexpr std::string_view kMapWrittenCaption = "Random Map";
    // What Generate says when no map editor is set.
    static std::string MapWrittenText(std::string_view path);
    static constexpr int kMinSize = 20;
    static constexpr int kMaxSize = 400;
    static constexpr int kSizeStep = 2;
    // The one place-name set this screen uses ("Middle East").
    static constexpr int kPlaceNameSet = 13;
    // A terrain slider's value: light letters in a dark rim, which read on
    // the bar's yellow, on its dark ground and on the frame alike.
    static constexpr Colour16 kSliderValueColour = MakeColour16(248, 240, 200);
    static constexpr Colour16 kSliderValueRim = MakeColour16(24, 16, 16);

    explicit RandomMapScreen(LauncherShell& shell);
    ~RandomMapScreen() override;

    void OnEnter() override;
    void OnLeave() override;
    void OnPaint(platform::gfx::Surface& backBuffer) override;
    void OnOverlay(LauncherOverlay& overlay) override;
    void OnPress(std::int16_t x, std::int16_t y) override;
    void OnRelease(std::int16_t x, std::int16_t y) override;
    bool OnTimer() override;

    // The screen's values into the shell's generator parameters.
    void CopyRandomMapParameters();

    // What the screen holds (tests).
    int Region() const { return m_region; }
    int MapWidth() const { return m_width; }
    int MapHeight() const { return m_height; }
    int CommandLevel() const { return m_commandLevel; }
    int PlaceNameSet() const { return m_placeNameSet; }
    bool IsRegionDialogOpen() const { return m_regionDialogOpen; }
    // The slider of that parameter in the current region, or null.
    const Slider* TerrainSlider(std::int8_t RandomMap::*member) const;
    Slider* TerrainSlider(std::int8_t RandomMap::*member);
    int TerrainSliderCount() const { return static_cast<int>(m_terrain.size()); }
    Slider* ElevationSlider() { return m_elevation.get(); }
    void SetCommandLevel(int level) { m_commandLevel = static_cast<std::int8_t>(level); }

    // The controls, each null until made.
    enum class Control {
        Back,
        MapEditor,
        Quit,
        Generate,
        WidthUp,
        WidthDown,
        HeightUp,
        HeightDown,
        CommandLevel,
        PlaceNames,
        Lake,
        RiverCrossing,
        Coast
    };
    ImageButton* Button(Control control) { return m_buttons[static_cast<std::size_t>(control)].get(); }

private:
    struct PlacedSlider {
        std::int8_t RandomMap::*member;
        platform::Point at;
        Slider slider;
    };
    static constexpr std::size_t kControlCount = 13;
    // The size arrows in the order they act: the value each steps and by
    // how much.
    struct Arrow {
        Control control;
        std::int16_t RandomMapScreen::*value;
        int by;
    };
    static const Arrow kArrows[4];
    // Whether a step stays within 20..400.
    static bool CanStep(int value, int by);
    void Step(const Arrow& arrow);
    std::unique_ptr<ImageButton>& Slot(Control control) { return m_buttons[static_cast<std::size_t>(control)]; }
    void MakeButton(Control control, int x, int y, int w, int h, platform::Point normal, platform::Point lit);
    bool IsLit(Control control);
    bool Hits(Control control, int x, int y);
    void SetNormal(Control control);
    // Every slider, the base elevation's last.
    template <class Visit> void ForEachSlider(Visit visit);
    void Generate();

    LauncherShell& m_shell;
    std::int32_t m_region = 0;
    std::int16_t m_width = 40;
    std::int16_t m_height = 40;
    std::int8_t m_commandLevel = 1;
    std::int16_t m_placeNameSet = kPlaceNameSet;
    bool m_regionDialogOpen = false;

    std::array<std::unique_ptr<ImageButton>, kControlCount> m_buttons;
    std::unique_ptr<Slider> m_elevation;
    std::vector<PlacedSlider> m_terrain;
};
