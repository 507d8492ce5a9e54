#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "shell/controls/StatusPanel.h"

namespace {

// A status bar with a framed label and a status panel set alike, one over the other.
struct Bar {
    QWidget window;
    QLabel* label = new QLabel(&window);
    TStatusPanel* panel = new TStatusPanel(&window);

    Bar()
    {
        QFont plain = window.font();
        plain.setStyleStrategy(QFont::PreferNoShaping);
        window.setFont(plain);
        window.resize(300, 60);
        label->setGeometry(4, 4, 130, 20);
        panel->setGeometry(4, 32, 130, 20);
        for (QLabel* each : {label, static_cast<QLabel*>(panel)})
            each->setFrameShape(QFrame::StyledPanel);
        window.show();
        QApplication::processEvents();
    }
    void Both(const std::function<void(QLabel&)>& change)
    {
        change(*label);
        change(*panel);
        QApplication::processEvents();
    }
    // The largest difference of a colour channel between the two, as the window shows them.
    int Difference()
    {
        const QImage a = window.grab(label->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage b = window.grab(panel->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        if (a.size() != b.size())
            return 256;
        int most = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
            }
        return most;
    }
};

// The panel looks as the framed label does, whatever it shows and however it is set; texts shown
// again (the kept pictures) too, and a change of size, colours or state is seen.
TEST(StatusPanel, LooksAsAFramedLabel)
{
    struct Case {
        const char* name;
        std::function<void(QLabel&)> change;
    } cases[] = {
        {"empty", [](QLabel& l) { l.setText(QString()); }},
        {"wait message", [](QLabel& l) { l.setText(QStringLiteral("Aguarde, processando...")); }},
        {"count", [](QLabel& l) { l.setText(QStringLiteral("Qtd registros: 600")); }},
        {"wait message again", [](QLabel& l) { l.setText(QStringLiteral("Aguarde, processando...")); }},
        {"accents", [](QLabel& l) { l.setText(QStringLiteral("Ordernado por: Cód. São João")); }},
        {"longer than the panel",
         [](QLabel& l) { l.setText(QStringLiteral("Ordernado por: Descrição completa do produto vendido")); }},
        {"markup shown as typed", [](QLabel& l) { l.setText(QStringLiteral("<b>Qtd</b> & total")); }},
        {"right aligned", [](QLabel& l) {
             l.setText(QStringLiteral("Qtd registros: 600"));
             l.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
         }},
        {"wider", [](QLabel& l) { l.resize(200, 20); }},
        {"red text", [](QLabel& l) {
             QPalette red = l.palette();
             red.setColor(QPalette::WindowText, Qt::red);
             l.setPalette(red);
         }},
        {"disabled", [](QLabel& l) { l.setEnabled(false); }},
        {"sunken", [](QLabel& l) { l.setFrameStyle(QFrame::Panel | QFrame::Sunken); }},
        {"bold", [](QLabel& l) {
             QFont bold = l.font();
             bold.setBold(true);
             l.setFont(bold);
         }},
        {"wait message at last", [](QLabel& l) { l.setText(QStringLiteral("Aguarde, processando...")); }},
    };
    Bar bar;
    bar.label->setTextFormat(Qt::PlainText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.Both(c.change);
        EXPECT_LE(bar.Difference(), 1);
    }
}

// The window under the panel is not painted with it: a new text paints the panel alone.
TEST(StatusPanel, PaintsWithoutTheWindowUnderIt)
{
    Bar bar;
    EXPECT_TRUE(bar.panel->testAttribute(Qt::WA_OpaquePaintEvent));
    class WindowPaints : public QObject {
    public:
        int paints = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    bar.window.installEventFilter(&watch);
    for (const QString& text : {QStringLiteral("Aguarde, processando..."), QString()}) {
        bar.panel->setText(text);
        bar.panel->repaint();
        EXPECT_EQ(watch.paints, 0) << text.toStdString();
    }
}

}  // namespace
