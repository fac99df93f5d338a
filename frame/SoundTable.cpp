/*
 * Holds the variant counts in one array of 175 ints. The default constructor seeds them, the file
 * constructor overwrites them in order, and each accessor reads a fixed slot.
 */
#include "frame/SoundTable.h"

#include <string>

#include "model/DataFile.h"
#include "model/TextScan.h"

SoundTable::SoundTable()
{
    for (int i = 0; i < kClasses; ++i)
        m_values[std::size_t(i)] = 1; // weapon variants; movement stays 0
    m_values[52] = 1; // assault
    m_values[53] = 1; // load
    m_values[54] = 1; // read and not used
}

SoundTable::SoundTable(std::string_view fileName)
    : SoundTable()
{
    std::string text;
    if (ReadDataFileText(fileName, text) != DataFileRead::kRead)
        return;
    TextScanner in(text);
    // Values read before a bad or missing token are kept; the slots after it keep their defaults.
    for (int& value : m_values) {
        int read = 0;
        if (!(in >> read))
            return;
        value = read;
    }
}

int SoundTable::Weapon(int soundClass) const
{
    return soundClass >= 0 && soundClass < kClasses ? m_values[std::size_t(soundClass)] : 0;
}

int SoundTable::Movement(int soundClass) const
{
    return soundClass >= 0 && soundClass < kClasses ? m_values[std::size_t(kClasses + soundClass)] : 0;
}

int SoundTable::EndOfBattle(int nation, Result result) const
{
    if (nation < 0 || nation >= kNations)
        return 0;
    // Four results per nation, starting at slot 59: nation 2 with kVictory reads slot 59 + 2 * 4 +
    // 2 = 69.
    return m_values[std::size_t(59 + nation * 4 + int(result))];
}
