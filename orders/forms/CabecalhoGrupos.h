#pragma once

#include <QHeaderView>
#include <QString>
#include <vector>

// The column titles of a grid with a band over the columns that belong together ("Informações do
// Produto" over code, description, quantity...); a column of no group takes the whole height.
class TCabecalhoGrupos : public QHeaderView {
    Q_OBJECT
public:
    explicit TCabecalhoGrupos(QWidget* parent = nullptr);

    // The columns from `primeira` to `ultima` (logical indexes) under `titulo`.
    void Agrupar(const QString& titulo, int primeira, int ultima);
    // The group of a column; empty when it has none.
    QString Grupo(int coluna) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    struct TGrupo {
        QString Titulo;
        int Primeira = 0;
        int Ultima = 0;
    };
    const TGrupo* GrupoDe(int coluna) const;
    std::vector<TGrupo> grupos_;
};
