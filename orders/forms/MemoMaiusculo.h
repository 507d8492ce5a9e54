#pragma once

#include <QPlainTextEdit>
#include <functional>

// A reason memo that turns what is typed into capitals, by the rule its dialog gives.
class TMemoMaiusculo : public QPlainTextEdit {
public:
    using TRegra = std::function<QString(const QString&)>;
    TMemoMaiusculo(TRegra regra, QWidget* parent = nullptr);

    // Only the letters "a" to "z" become capitals.
    static QString SoLetrasSimples(const QString& texto);
    // Every character becomes its capital form, accented letters included.
    static QString Todas(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TRegra regra_;
};
