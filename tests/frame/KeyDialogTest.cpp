// The password dialog: its template, the side it names, the masked edit,
// the 29-character limit and the text read back at OK and at Cancel alike.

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
        int side;
    } cases[] = {
        { "Secret", true, "Secret", 0 },
        { "secret", true, "secret", 1 },
        { "", true, "", 0 },
        { "0123456789012345678901234567890123456789", true, "01234567890123456789012345678", 1 },
        { "Cancelled", false, "Cancelled", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CKeyDialog dialog(c.side);
        services.dialogs.Script("KeyDialog", [&](Dialog& d, auto& controls) {
            EXPECT_EQ(controls.Caption(), "Key Dialog");
            EXPECT_EQ(controls.Focus(), CKeyDialog::kKeyEdit);
            // The side the password is for; what is typed shows as dots.
            EXPECT_EQ(controls.GetText(CKeyDialog::kSideLabel), c.side == 1 ? "Side: Soviet Bloc" : "Side: NATO");
            const auto* edit = controls.Find(CKeyDialog::kKeyEdit);
            EXPECT_TRUE(edit && edit->masked);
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
