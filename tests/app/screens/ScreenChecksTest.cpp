#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ScreenChecks.h"

namespace {

// The walk's checks see each fault of a window built broken on purpose, and none on its mended twin.
TEST(ScreenChecks, SeeTheFaultsOfABrokenWindow)
{
    const struct {
        const char* fault;      // a piece of the expected fault line
        void (*build)(QWidget& window, bool broken);
    } cases[] = {
        {"lies inside",
         [](QWidget& window, bool broken) {
             auto* ok = new QPushButton(QStringLiteral("&Ok"), &window);
             ok->setObjectName(QStringLiteral("btnOk"));
             ok->setGeometry(10, 10, 160, 40);
             auto* box = new QCheckBox(QStringLiteral("Ativo"), &window);
             box->setGeometry(broken ? QRect(14, 14, 80, 20) : QRect(10, 60, 80, 20));
         }},
        {"px high",
         [](QWidget& window, bool broken) {
             auto* edit = new QLineEdit(&window);
             edit->setGeometry(10, 10, 120, broken ? 4 : 24);
         }},
        {"lies inside",
         [](QWidget& window, bool broken) {
             auto* edit = new QLineEdit(&window);
             edit->setGeometry(10, 10, 200, 24);
             auto* label = new QLabel(QStringLiteral("Nome"), &window);
             label->setGeometry(broken ? QRect(14, 12, 40, 18) : QRect(10, 40, 40, 18));
         }},
        {"larger than the screen",
         [](QWidget& window, bool broken) { window.resize(broken ? QSize(1180, 800) : QSize(1180, 700)); }},
        {"cannot be made smaller",
         [](QWidget& window, bool broken) { window.setMinimumSize(broken ? QSize(1100, 400) : QSize(900, 400)); }},
    };
    for (const auto& c : cases)
        for (const bool broken : {true, false}) {
            QWidget window;
            window.resize(400, 300);
            c.build(window, broken);
            window.show();
            QCoreApplication::processEvents();
            const QStringList faults = ScreenFaults(window);
            bool seen = false;
            for (const QString& fault : faults)
                seen = seen || fault.contains(QLatin1String(c.fault));
            EXPECT_EQ(seen, broken) << c.fault << (broken ? " (broken): " : " (mended): ")
                                    << faults.join(u'|').toStdString();
        }
}

}  // namespace
