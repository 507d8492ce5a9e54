#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <memory>
#include <vector>

#include "platform/data/DataLink.h"
#include "platform/data/IBQuery.h"
#include "shell/controls/fmCustomMDI.h"
#include "shell/ordersearch/IdleClock.h"

class ICriteria;
class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QTableView;
class QTimer;
class TDataSetTableModel;
class TkwButton;
class TkwEdit;

// One column of the order grid: the field and its title.
struct TColunaLista {
    QString Campo;
    QString Titulo;
    bool Visivel = true;
};

// The list of quotes or service orders of the current company: a filter by one field, the items of
// the selected order, and the commands on it (open, information, cancel, reverse, e-mail, inbound
// checks, reservations repair, export). The grid fetches its rows a page at a time. When the shop
// asks for the salesperson password, a salesperson unlocks the list and sees only his orders until
// 15 idle seconds lock it again. The kinds are the subclasses: they open an order and restrict the
// rows to their kind.
class TfrmCustomListaOSOrcamento : public TfrmCustomMDI {
    Q_OBJECT
public:
    // The search fields, by combo index.
    enum TCampo { cpNome = 0, cpNumero = 1, cpData = 2, cpStatus = 3, cpPlaca = 4 };

    explicit TfrmCustomListaOSOrcamento(QWidget* parent = nullptr);
    ~TfrmCustomListaOSOrcamento() override;

    // The first search and the edition's switches; the launcher calls it once the form is made.
    virtual void AfterConstruction();

    // --- the clerk's commands
    void cboCampoChange();
    void btnAtualizarClick();
    void btnOkClick();
    void btnVerTodosClick();
    void DBGrid1CellClick(int row, int column);
    void DBGrid1TitleClick(int column);
    void dbgItemsTitleClick(int column);
    void actInfoPedidoOSExecute();
    void actCancelarExecute();
    void actEstornarExecute();
    void actCorrigirReservasExecute();
    void actProcessarConferenciasEntradaExecute();
    void Exportar1Click();
    void tmrProtecaoSenhaVendedorTimer();
    // Enables and shows the commands for the selected row.
    void AtualizarAcoes();
    // Reads the items of the selected order (the grid's row settles first: moving through the rows
    // reads only the one the clerk stops on).
    void CarregarItens();

    bool FormKeyDown(QKeyEvent& event) override;

    // --- state
    bool Desbloqueado() const { return desbloqueado_; }
    int FiltroVendedor() const { return filtroVendedor_; }
    bool VerTodos() const { return verTodos_; }
    // The selected row's values ("ID", "STATUS"...); invalid when the list is empty.
    QVariant ValorSelecionado(const QString& campo) const;
    int LinhaSelecionada() const;
    void SelecionarLinha(int row);
    // The orders' kind the list shows ("R" or "X").
    virtual QString Tipo() const = 0;

    // Idle time that locks the list again; the program's input clock unless replaced.
    std::shared_ptr<IIdleClock> IdleClock;

    TIBQuery qryPedidos;
    TDataSource dsPedidos;
    TIBQuery qryItems;
    TDataSource dsItems;

    QComboBox* cboCampo;
    TkwEdit* edtNome;
    TkwEdit* edtPedido_ID;
    QDateEdit* edtDataIni;
    QLabel* lblA;
    QDateEdit* edtDataFin;
    TkwEdit* edtStatus;
    TkwEdit* edtPlaca;
    TkwButton* btnAtualizar;
    TkwButton* btnVerTodos;
    TkwButton* btnOk;
    TkwButton* btnProcessarConferencias;
    TkwButton* btnFechar;
    QGroupBox* grpLegenda;
    QLabel* lblTeclaNumero;
    QTableView* DBGrid1;
    QTableView* dbgItems;
    QLabel* pnlCadeado;
    QLabel* pnlTexto;
    QTimer* tmrProtecaoSenhaVendedor;
    QTimer* tmrItens;
    QMenu* popPedidos;
    QAction* actAbrir;
    QAction* actInfoPedidoOS;
    QAction* actCancelar;
    QAction* actEstornar;
    QAction* actCorrigirReservas;
    QAction* actExportar;
    QAction* actProcessarConferenciasEntrada;

protected:
    // Opens the order of that id in its editing form.
    virtual void AbrirPedido(int pedidoId) = 0;
    // Adds the kind's criterion to the list's criteria.
    virtual void AdicionarRestricaoTipo(ICriteria& criteria) = 0;

    // The grid's columns (the Nexo lists show fewer) and the combo's items.
    void DefinirColunas(const std::vector<TColunaLista>& colunas);
    void DefinirCampos(const QStringList& itens);
    // Reads the same rows again, keeping the selected order when it is still listed.
    void Reabrir();
    // The ids of every listed row in a state (every row is fetched).
    std::vector<int> IdsListados(const QString& status);
    // Whether an idle list locks again (the quote list's lock does not expire).
    bool bloqueioExpira_ = true;
    QWidget* barraBotoes_;

private:
    bool PedeSenhaVendedor();
    QWidget* CaixaDoCampo() const;
    void MostrarCadeado();
    void AbrirConsulta(const QString& where);
    QString OrdemSQL() const;
    void AplicarFormatos();
    void AplicarColunas();
    int IdleSeconds() const;

    TDataSetTableModel* modelPedidos_;
    TDataSetTableModel* modelItems_;
    std::vector<TColunaLista> colunas_;
    QList<QPixmap> imgControleSenhaVendedor_;
    bool construindo_ = false;
    bool verTodos_ = false;
    int filtroVendedor_ = 0;
    bool desbloqueado_ = false;
    int tempoBloqueioMs_ = 15000;
    QString where_;       // the last search's condition
    QString ordem_;       // the clicked field, empty: the number
    bool ordemDesc_ = false;
    QString ordemItens_;
    bool ordemItensDesc_ = false;
};
