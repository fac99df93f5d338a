// The password dialog: its template, the 29-character limit and the text
// read back at OK and at Cancel alike.

#include "platform/ui/Dialog.h"
#include "special/KeyDialog.h"
#include "tests/frame/FrameFixture.h"

using namespace platform::ui;

namespace {

class KeyDialogTest : public FrameFixture { };

TEST_F(KeyDialogTest, KeepsTwentyNineCharactersAtEitherEnd)
{
    const struct {
        const char* typed;
        bool ok;
        const char* key;
    } cases[] = {
        { "Secret", true, "Secret" },
        { "secret", true, "secret" },
        { "", true, "" },
        { "0123456789012345678901234567890123456789", true, "01234567890123456789012345678" },
        { "Cancelled", false, "Cancelled" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CKeyDialog dialog;
        services.dialogs.Script("KeyDialog", [&](Dialog& d, auto& controls) {
            EXPECT_EQ(controls.Caption(), "Key Dialog");
            EXPECT_EQ(controls.Focus(), CKeyDialog::kKeyEdit);
            controls.Type(CKeyDialog::kKeyEdit, c.typed);
            if (c.ok)
                d.OnOk();
            else
                d.OnCancel();
            return 0;
        });
        EXPECT_EQ(services.dialogs.RunModal(dialog), c.ok ? kEndOk : kEndCancel);
        EXPECT_EQ(dialog.GetKey(), c.key);
    }
    EXPECT_TRUE(services.dialogs.failures.empty());
}

} // namespace
