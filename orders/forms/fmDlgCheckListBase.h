#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/data/DataLink.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSize;
class QSlider;
class TDataSet;
class TField;
class TkwDbValueCombobox;
class TkwEdit;
class TkwLabel;
class TQRCheckBox;
struct TClienteCheckList;
struct TVeiculoCheckList;

// What the car and the motorcycle check-lists share: the order's data sources, the read-only
// order, client and vehicle edits with their look-ups, the other-accessory boxes with their
// names, and the fuel gauge.
class TfrmDlgCheckListBase : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgCheckListBase(QWidget* parent = nullptr);
    ~TfrmDlgCheckListBase() override;

    // The opener's part: binds the order and its check-list row (added with its defaults when the
    // order has none), starts the gauge at the row's level and shows the dialog. On Ok the row
    // takes the gauge's level and is posted; on Cancela what the clerk changed is dropped.
    bool Executar(TDataSet& pedido, TDataSet& checkList);

    // The order's header and its check-list row, bound by the opener.
    TDataSource DSPedidos;
    TDataSource DSCheckList;

    TkwLabel* lblTitulo = nullptr;
    // The order's read-only header.
    TkwEdit* edtNumero = nullptr;
    TkwEdit* edtData = nullptr;
    TkwEdit* edtNome = nullptr;
    TkwEdit* edtPlaca = nullptr;
    TkwEdit* edtOdometro = nullptr;
    // The first two other accessories, each with the name the clerk types for it.
    QCheckBox* chkOutros_1 = nullptr;
    QCheckBox* chkOutros_2 = nullptr;
    TkwEdit* edtOutros_1 = nullptr;
    TkwEdit* edtOutros_2 = nullptr;

    QSlider* trbNivelCombustivel;
    QLabel* imgNivelCombustivel;
    QPlainTextEdit* memObservacao = nullptr;

    // Client edits, filled by the look-up of the order's client.
    TkwEdit* edtCPF = nullptr;
    TkwEdit* edtEndereco = nullptr;
    TkwEdit* edtCEP = nullptr;
    TkwEdit* edtTelefone = nullptr;
    TkwEdit* edtCelular = nullptr;
    TkwEdit* edtCidade = nullptr;
    TkwEdit* edtBairro = nullptr;
    TkwEdit* edtUF = nullptr;
    // Vehicle edits, filled by the look-up of the plate (the variant makes the ones it shows).
    TkwEdit* edtTipoVeiculo = nullptr;
    TkwEdit* edtModelo = nullptr;
    TkwEdit* edtAno = nullptr;
    TkwEdit* edtTipoCombustivel = nullptr;
    TkwEdit* edtCor = nullptr;
    TkwEdit* edtChassi = nullptr;
    TkwEdit* edtDescricaoVeiculo = nullptr;

    // The gauge picture follows the track bar.
    void trbNivelCombustivelChange();
    // A whole-record change, or a change of the client or the plate, looks them up again.
    void DSPedidosDataChange(TField* field);
    // A row shown: the other-accessory names follow their boxes.
    virtual void DSCheckListDataChange(TField* field);

    // The check-list row's text of a column, "" without a row.
    QString CheckListTexto(const QString& campo) const;
    bool CheckListMarcado(const QString& campo) const;

protected:
    // Builders of the variants, in reading order (the tab order follows creation).
    QGroupBox* Grupo(const QString& titulo, const char* nome);
    TkwEdit* EditPedido(QGridLayout* grade, int linha, int coluna, const QString& rotulo, const char* nome,
                        const QString& campo);
    // A read-only box; alone on its row it spans the row's columns, so a long vehicle type shows whole.
    TkwEdit* EditLeitura(QGridLayout* grade, int linha, int coluna, const QString& rotulo, const char* nome,
                         int colunas = 1);
    // Keeps a box sharing its row wide enough for a typical value.
    static void CaberTexto(TkwEdit* edit, const QString& amostra);
    QCheckBox* Caixa(QWidget* pai, const char* nome, const QString& legenda, const QString& campo);
    TkwEdit* EditCheckList(QGridLayout* grade, int linha, int coluna, const QString& rotulo, const char* nome,
                           const QString& campo, int tamanho);
    TkwDbValueCombobox* ComboCheckList(QGridLayout* grade, int linha, int coluna, const QString& rotulo,
                                       const char* nome, const QString& campo, const QStringList& itens,
                                       const QStringList& valores);
    // A tyre's state: "Bom", "Médio" or "Ruim", stored as its letter.
    TkwDbValueCombobox* ComboEstadoPneu(QGridLayout* grade, int linha, const QString& rotulo, const char* nome,
                                        const QString& campo);

    // The title, and the order's group with number, date, name, plate and odometer; a variant adds
    // its own boxes to the grade.
    QGroupBox* GrupoPedido(QGridLayout*& grade);
    QGroupBox* GrupoCliente();
    struct TAcessorio {
        QCheckBox** caixa;
        const char* nome;
        QString legenda;
        QString campo;
    };
    // The accessory boxes, six to a row.
    QGroupBox* GrupoAcessorios(std::initializer_list<TAcessorio> acessorios);
    // The other accessory number n on the fourth row: its box and the name typed for it.
    void Outro(QGroupBox* acessorios, int numero, QCheckBox*& caixa, TkwEdit*& nome);
    // The dialog laid out, once the variant has made its groups: the title with the order's group
    // (beside it or above it), client and vehicle, the accessories, the variant's own groups in one
    // row, and the remarks beside the fuel gauge, made last in the tab order.
    void Dispor(QGroupBox* grpPedido, bool tituloAoLado, QGroupBox* grpCliente, QGroupBox* grpVeiculo,
                QGroupBox* grpAcessorios, std::initializer_list<QGroupBox*> meio, int espaco, const QSize& minimo);
    // Ok: what is being typed reaches the row, the sheet is printed from it, and the dialog closes.
    void ConfirmarImprimindo(const std::function<void()>& imprimir);
    // The sheet's boxes ticked as the row's columns are.
    void MarcarCaixas(std::initializer_list<std::pair<TQRCheckBox*, const char*>> caixas) const;
    // What is being typed reaches the row before the sheet reads it.
    void GravarDigitacao();
    // The box's name edit is editable only while the box is ticked; unticking empties it.
    void LigarOutro(QCheckBox* caixa, TkwEdit* nome, const QString& campo);
    // Editable and white, or read-only in the dialog's colour.
    static void Liberar(TkwEdit* edit, bool editavel);

    // Where typing starts: the first of these edits the clerk may type in.
    std::vector<TkwEdit*> CamposIniciais;
    void FocarPrimeiroCampo();

    void LimparCliente();
    void LimparVeiculo();
    virtual void MostrarVeiculo(const TVeiculoCheckList& veiculo);

private:
    std::vector<std::function<void()>> mostrarOutros_;
    void MostrarCliente(const TClienteCheckList& cliente);
};
