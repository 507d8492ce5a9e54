#pragma once

#include <QPlainTextEdit>
#include <functional>

// A reason memo that turns what is typed into capitals, by the rule its dialog gives, and takes no
// more characters than the reason may have.
class TMemoMaiusculo : public QPlainTextEdit {
public:
    using TRegra = std::function<QString(const QString&)>;
    TMemoMaiusculo(TRegra regra, QWidget* parent = nullptr);

    void SetTamanhoMaximo(int tamanho) { tamanhoMaximo_ = tamanho; }  // 0: no limit

    // Only the letters "a" to "z" become capitals.
    static QString SoLetrasSimples(const QString& texto);
    // Every character becomes its capital form, accented letters included.
    static QString Todas(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many more characters fit, the selection (which typing replaces) counted as free.
    qsizetype Cabem() const;

    TRegra regra_;
    int tamanhoMaximo_ = 0;
};
