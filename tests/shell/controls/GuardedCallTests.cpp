#include <QDialog>
#include <gtest/gtest.h>

#include "core/tasks/ApplicationErrorBox.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/GuardedCall.h"

namespace {

// An abort ends the work without a box, in guarded calls and in the error box itself; any other
// error is told in the run time's Portuguese.
TEST(GuardedCall, AbortIsSilentOtherErrorsAreToldInPortuguese)
{
    TModalSeamScope seam;
    bool after = false;
    GuardedCall([&] {
        Abort();
        after = true;
    });
    EXPECT_FALSE(after);
    QDialog dialog;
    SetModalResult(&dialog, mrOk);
    GuardedModalCall(&dialog, [] { Abort(); });
    EXPECT_EQ(GetModalResult(&dialog), mrNone);
    ApplicationShowException(EAbort(QStringLiteral("qualquer")));
    EXPECT_TRUE(seam->Messages().empty());

    GuardedCall([] { StrToInt(QStringLiteral("12a")); });
    GuardedModalCall(&dialog, [] { StrToDate(QStringLiteral("15031985")); });
    ASSERT_EQ(seam->Messages().size(), 2u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("'12a' não é um número inteiro válido"));
    EXPECT_EQ(seam->Messages()[1].Text, QStringLiteral("'15031985' não é uma data válida"));
}

}  // namespace
