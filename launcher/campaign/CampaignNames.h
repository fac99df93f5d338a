#pragma once
// Campaign names. A name is the stem of every file of its campaign and the
// last argument of the main program's command line, so it may hold no path
// separator, no control character and no leading '-'.

#include <string>
#include <string_view>

#include "launcher/campaign/CampaignContext.h"
#include "model/DataFile.h"

// The longest name the campaign record holds.
inline constexpr std::size_t kMaxCampaignNameLength = 255;

// A plain file name of the campaign folder, as every campaign file is named
// from its campaign's name: not empty, at most kMaxCampaignNameLength bytes,
// no '/' or '\\', not "." or "..", no control character or NUL. A name
// read from a file is refused, and a writer writes nothing, when it is not.
bool IsPlainFileName(std::string_view name);

// The longest campaign name, in bytes: a file name here holds 255 bytes, and
// the longest name a campaign gives a file is a save's temporary name for
// "<name>.ccx" (four bytes of extension).
inline constexpr std::size_t kMaxUsableCampaignNameBytes = 255 - 4 - kTemporaryNameExtraBytes;

// A name that can name every file of its campaign and stand last on the main
// program's command line: not empty, valid UTF-8 (letters of any language),
// at most kMaxUsableCampaignNameBytes bytes, no '/' or '\\', no control
// character, not "." or "..", no blank at either end and no leading '-'.
bool IsUsableCampaignName(std::string_view name);

// What a refused name may not hold, and how long it may be.
std::string CampaignNameRuleText();

// A single (".ccd") or linked (".ccl") campaign of that stem exists, in any
// letter case: the two kinds share their ".cpn" and ".ccx" files.
bool IsCampaignNameInUse(const CampaignContext& context, std::string_view name);
