#pragma once

#include <QDateTime>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/bundle/IBundle.h"
#include "products/pesquisa/ProductImageData.h"
#include "products/pesquisa/uCoresPesquisaProduto.h"
#include "products/pesquisa/uPesquisaProdutoSQL.h"
#include "shell/search/fmDlgPesquisa.h"

class QAction;
class QLabel;
class QScrollArea;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class TClientDataSet;
class TDataSet;
class TField;
class TfmeProductThumbnailsView;

// Fills `destino` (the similar-products list) with the products similar to `codigo` in company
// `empresa`; `opcoes` may ask for price-list products only. Installed by the product register.
using TCarregarSemelhantes =
    std::function<void(TDataSet& destino, const QString& codigo, const IBundlePtr& opcoes, const QString& empresa)>;
void SetCarregadorSemelhantes(TCarregarSemelhantes carregador);

// The product search of the program: the counter's look-up of a product by code, description,
// barcode, reference, observation, brand, manufacturer, group or subgroup, with its prices and
// stock, the similar products and photos of the current one, and the actions on it.
class TfrmDlgPesquisaProduto : public TfrmDlgPesquisa {
    Q_OBJECT
public:
    // On the shared connection and the process-wide station settings unless others are given.
    explicit TfrmDlgPesquisaProduto(QWidget* parent = nullptr, TIBDatabase* database = nullptr,
                                    TLocalConfig* settings = nullptr);
    ~TfrmDlgPesquisaProduto() override;

    void SetOpcoes(int opcoes) { opcoes_ = opcoes; }
    int Opcoes() const { return opcoes_; }
    void SetFlag(quint8 value) { flag_ = value; }

    // The filter of the next search, from the dialog's controls and the parameters.
    TFiltroPesquisaProduto Filtro() const;

    // The chosen product (from the similar grid while it holds the focus).
    QString GetCodProduto() const;
    QString GetCodBarras() const;
    QString GetDescricao() const;
    QString GetReferencia() const;
    double GetEstoqAtual() const;
    QString GetLocalizacao() const;
    double GetPrecoVenda() const;
    void GetProductImageData(TProductImageData& data) const;
    bool EmSemelhantes() const { return emSemelhantes_; }

    // Shows the dialog; on OK `produto` holds the chosen product. Raises EValidationError when the
    // options ask for a reference or barcode that the chosen product lacks.
    static bool Execute(IBundlePtr& produto, int opcoes);

    void UpdateEstoqueFields(int opcoes);
    void UpdatePrecoFields();

    // The similar products of the current row, loaded now (the timer does it a second after the
    // row settles).
    void CarregarSemelhantes();
    // Switches between the result and the similar grid (Alt+S).
    void MudarDeGrid();
    // Loads the photos of the current product now (the timer's work).
    void AtualizarFotos();
    // The colours of a plain cell of the result grid.
    TCoresCelula CoresCelulaResultado(int row, int column) const;

    QCheckBox* chkRefAdicionais;
    QCheckBox* chkOcultarSemEstoque;
    QLabel* lblAplicacao;
    TkwEdit* edtAplicacao;
    TkwButton* btnConfiguracao;
    TSearchGrid* grdSemelhantes;
    TClientDataSet* Semelhantes;
    TfmeProductThumbnailsView* fmeThumbnails;
    QLabel* lblTeclas;
    QTimer* tmrSemelhantes;
    QTimer* tmrFotos;
    QAction* actAuditoria;
    QAction* actEstoqueLojas;
    QAction* actVisualizarFotos;
    QAction* actAtualizarFotos;
    QAction* actEstatisticas;
    QAction* actApenasComEstoque;

    // The detail panel's read-only edit of a result column (upper-case name); null when none.
    QWidget* DetailEdit(const QString& column) const;
    QLabel* DetailLabel(const QString& column) const;

    void BuildSQL() override;
    void FieldChanged() override;
    void RunSearch() override;
    void LoadLastSearch() override;
    void SQLBuilt() override;
    void OrderByColumn(int column) override;
    bool FormKeyDown(QKeyEvent& event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A click on the dialog's free area moves the focus between the two search texts, as Alt+A.
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildDetailPanel();
    void RefreshDetail();
    void EsvaziarSemelhantes();
    void AlternarTextoPesquisa();
    void ResultRowChanged();
    void EnterGrid(bool semelhantes);
    void UpdateActions();
    bool SemProdutoAtual() const;
    QVariant ValorAtual(const char* campoSemelhante, const char* campoResultado) const;
    void ShowImages(int posicao);
    void Auditoria();
    void EstoqueLojas();
    void Estatisticas(bool semelhante);
    void AplicarFormatos();
    void ApenasComEstoque(bool ativo);
    void SaveSimilarColumns();
    TLocalConfig& LocalSettings() const;

    int opcoes_ = 0;
    quint8 flag_ = 0;
    bool dicaCampoMostrada_ = false;
    bool emSemelhantes_ = false;
    bool ordemEscolhida_ = false;  // the clerk ordered by a column: it stays for the next searches
    TFiltroPesquisaProduto filtro_;
    TCritParams parametros_;  // the values of the search's placeholders
    std::unique_ptr<TClientDataSet> semelhantes_;
    std::unique_ptr<TDataSource> semelhantesSource_;
    QWidget* detail_ = nullptr;
    QScrollArea* detailScroll_ = nullptr;
    QWidget* barra_ = nullptr;
    QLabel* lblSemelhantes_ = nullptr;
    QLabel* lblFotos_ = nullptr;
    QLabel* lblEstatisticas_ = nullptr;
    // The fields a result row is coloured by, found once per result, and the day and edition the
    // colours are judged by.
    struct TCamposCores {
        TField* UltAtlzPreco = nullptr;
        TField* DiasLimite = nullptr;
        TField* DispVendas = nullptr;
        TField* SituacaoTrib = nullptr;
        TField* AgChegada = nullptr;
        TField* TipoProduto = nullptr;
        TField* Tabela = nullptr;
        TField* EstoqueBloqueado = nullptr;
        QDateTime Agora;
        int CodCliente = 0;
    };
    const TCamposCores& CamposCores() const;
    mutable std::optional<TCamposCores> camposCores_;
    // A row's colours, judged once per result: every cell of the row has them, the blocked-stock
    // column its own (no import colour).
    struct TCoresLinha {
        TCoresCelula Comum;
        TCoresCelula EstoqueBloqueado;
    };
    mutable std::vector<std::optional<TCoresLinha>> coresLinhas_;
    // The detail panel's boxes with the result field each one shows (found once per result).
    struct TCaixaDetalhe {
        QString Coluna;
        QWidget* Caixa = nullptr;
        TField* Campo = nullptr;
    };
    std::vector<TCaixaDetalhe> caixas_;
    bool camposDetalheAchados_ = false;
    bool novoResultado_ = false;  // a search is replacing the result: the boxes wait for the new one
    QHash<QString, QWidget*> detailEdits_;
    QHash<QString, QLabel*> detailLabels_;
};
