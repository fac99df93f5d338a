#pragma once
// A linked campaign of the demo's chain (Orvette, US, its first battle), as a
// new one is written: the campaign screens' tests and the gui tests that
// continue it start from it.

#include <gtest/gtest.h>

#include <string>

#include "launcher/campaign/CampaignContext.h"
#include "launcher/campaign/LinkedCampaign.h"

inline void SaveDemoLinkedCampaign(CampaignContext& context, const std::string& file)
{
    LinkedCampaignHeader header;
    header.m_definitionFile = "Orvette.lcg";
    header.m_nation = 10;
    header.m_currentDate = 440710;
    header.m_currentBattleId = 1;
    header.m_force = ReadLinkedStartingForce(context, "Orvette.lcg", 1);
    ASSERT_TRUE(header.m_force);
    ASSERT_EQ(SaveLinkedCampaign(context, header, file), "");
}
