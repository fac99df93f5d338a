#pragma once
// How many variants of each sound exist, from "sounds.dat": 175 whitespace-
// separated numbers in a fixed order. A missing file keeps every default;
// reading stops at the first token that is not a number or does not fit an
// int, and after the 175th.

#include <array>
#include <string_view>

class SoundTable {
public:
    static constexpr int kClasses = 26;
    static constexpr int kNations = 29;
    static constexpr int kCount = 175;
    enum Result { kDefeat, kDraw, kVictory, kMajorVictory };

    SoundTable();
    explicit SoundTable(std::string_view fileName);

    // Counts of a sound class 0-25; 0 for any other class.
    int Weapon(int soundClass) const;
    int Movement(int soundClass) const;
    int Assault() const { return m_values[52]; }
    int Load() const { return m_values[53]; }
    // Music of side 0 ("abackg%d") and side 1 ("xbackg%d").
    int Music(int side) const { return side == 0 || side == 1 ? m_values[std::size_t(55 + side)] : 0; }
    int Background() const { return m_values[57]; }
    int Neutral() const { return m_values[58]; }
    // Variants of a nation's end-of-battle wave; 0 outside nations 0-28.
    int EndOfBattle(int nation, Result result) const;

    const std::array<int, kCount>& Values() const { return m_values; }

private:
    std::array<int, kCount> m_values {};
};
