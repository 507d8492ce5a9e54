/*
 * Reads one order with prepared statements and lays it out as a PDF through a small drawing class.
 * The constructor of OrcamentoPuro prepares the statements; each Run then calls Ler, which copies
 * the rows into members and ends its transaction, and Desenhar, which works from those members
 * alone. Three units meet here: block tops are millimetres from the paper's top edge, places
 * inside a block are pixels at 96 to the inch, and FolhaPura turns both into the writer's device
 * units. Desenhar moves one running top down the page and draws a page's footer when it leaves
 * that page, so the last footer is drawn separately. The file is complete only after
 * FolhaPura::Fechar.
 */
#pragma once

// The bare side of the order-document benches: the standard page of a quote or service order made
// without the program. Three statements of its own (the company, the order row with its vehicle,
// client and names joined by their keys, the items with their products and mechanics), prepared once
// and run in a read-only transaction, their rows read into plain values, then the page laid out by
// hand (company header with the logo, the order, vehicle and client cells, the items in their
// groups with sub-totals, totals, technical notes, signature, the blank grid for extra services,
// the warranty note, the page footers) and drawn with QPainter on QPdfWriter, a new page when the
// next block does not fit.

#include "bench/BareStatement.h"
#include "bench/RelatorioPuro.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "reports/engine/PdfPageBuffers.h"

#include <firebird/Interface.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace bench {

namespace orcamento_puro {

// Columns are read by position: 0 to 7 as text into empresa_, and 8, the logo, as a blob. Desenhar
// uses the same positions, so a column added in the middle shifts both.
const char* const kSqlEmpresa =
    "select ANOMEFANTASIA, AENDERECO, NNUMERO, ABAIRRO, ACIDADE, AUF, AFONE, AEMAIL, GLOGOTIPO"
    " from CADEMP where ACODEMP = ?";

// The order's vehicle is the one with its plate, the client's own first.
const char* const kSqlPedido =
    "select P.NUMERO, P.TIPO, P.STATUS, P.DATAEMISSAO, P.PLACA, P.ANO, P.MODELO, P.LOCAL, P.ODOMETRO, P.QTDE_TANQUE,"
    " P.TIPO_COMBUSTIVEL, P.NUM_CHASSI, P.OBSERVACAO, P.CONTATO, P.DOCUMENTO, P.NVALORBRUTO, P.VALORPEDIDO,"
    " P.OBS_MECANICO, P.REIMPRESSAO, V.DESCR_VEICULO, V.COR, T.ADESCRICAO, C.ANOME, C.AENDERECO, C.NNUMERO,"
    " C.ABAIRRO, C.ACIDADE, C.AUF, C.AFONE, C.ACEP, C.AFAX, C.AEMAIL, C.ACELULAR, C.ACGC, C.ACPF, C.ACGF, C.ARG,"
    " S.DESCRICAO, F.DESCRICAO, VD.ANOME, VD.AAPELIDO, M.ANOME, U.ANOMEUSUARIO, P.NOMECLIENTE"
    " from PEDIDOS P"
    " left join VEICULOS V on V.PLACA = P.PLACA"
    " left join VEICULOS_TIPOS T on T.ID = coalesce(V.TIPO_ID, P.VEICULO_TIPO)"
    " left join CLIENTE C on C.ACODCLIENTE = P.CLIENTE_ID"
    " left join SITUACOES S on S.ID = P.SITUACAO"
    " left join FORMAS_PGTO F on F.CODIGO = P.FORMAPGTO"
    " left join VENDEDORES VD on VD.ACODVENDEDOR = P.VENDEDOR_ID"
    " left join MECANICOS M on M.ACODMECANICO = P.MECANICO_ID"
    " left join USUARIOS U on U.ACODUSUARIO = P.ACODUSUARIO"
    " where P.ID = ?"
    " order by iif(V.CLIENTE_ID = P.CLIENTE_ID, 0, 1), V.ID rows 1";
// Positions in the select list of kSqlPedido, one name for each of its columns in the same order.
// A column added to one must be added at the same place in the other; the last entry is the count
// that Ler loops to.
enum ColunaPedido {
    pNumero, pTipo, pStatus, pEmissao, pPlaca, pAno, pModelo, pLocal, pOdometro, pTanque, pCombustivel, pChassi,
    pObservacao, pContato, pDocumento, pBruto, pLiquido, pObsMecanico, pReimpressao, pDescrVeiculo, pCor, pTipoVeiculo,
    pNome, pEndereco, pNumeroEnd, pBairro, pCidade, pUf, pFone, pCep, pFax, pEmail, pCelular, pCgc, pCpf, pCgf, pRg,
    pSituacao, pFormaPgto, pVendedor, pApelidoVendedor, pMecanico, pUsuario, pNomeCliente, kColunasPedido
};

// The items of the kinds the page prints, with their product and mechanic, in the order entered.
const char* const kSqlItens =
    "select I.ACODINCIDENCIA, I.PRODUTO_ID, I.DESCR_SERVICO, PR.ADESCRICAO, PR.CLASS_FISCAL, M.AAPELIDO,"
    " PR.ALOCALIZACAO, I.QTDE, PR.AUNIDADE, I.VALORUNIT, I.DESCONTO, I.VR_DESCONTO, I.ACRESCIMO_DESCONTO,"
    " PR.TIPOPRODUTO, I.SERVICO_TERC, I.LPECA_ORIGINAL, PR.ALEGENDAALIQUOTA"
    " from ITEMSPEDIDO I"
    " join PRODUTOS PR on PR.ACODPRODUTO = I.PRODUTO_ID and PR.ACODEMPRESA = I.ACODEMPRESA"
    " left join MECANICOS M on M.ACODMECANICO = I.MECANICO_ID"
    " where I.PEDIDO_ID = ? and PR.TIPOPRODUTO in ('1', '2', '3', '8')"
    " order by I.ITEM_ID";

// One printed line, already worked out by Ler. Ajuste is what is taken off the gross amount,
// negative for a surcharge, and Valor is the net. Grupo runs from 1 to 5 and indexes both the
// group titles and the sub-totals in Desenhar.
struct Item {
    QString Incidencia, Codigo, Descricao, Ncm, Tecnico, Local, Unidade, Tipo;
    double Qtde = 0, Unitario = 0, Desconto = 0, Ajuste = 0, Valor = 0;
    int Grupo = 0;
    bool Peca = false;
};

// A column of the items: its title, width in pixels, alignment.
struct Coluna {
    // A UTF-8 literal, decoded when the heading is drawn.
    const char* Titulo;
    double Largura;
    bool Direita;
};

}  // namespace orcamento_puro

// A PDF drawn page by page: texts, lines, boxes and pictures placed in the layout's pixels (96 to the
// inch) from the top of the block being drawn, in six fonts.
class FolhaPura {
public:
    // The digits are the point size and the n marks bold. The order must match the size and weight
    // tables in the constructor. kFontes is the count and also stands for "no font set" in atual_.
    enum Fonte { f6n, f7, f7n, f8, f8n, f10n, kFontes };

    // Opens the file, starts the painter on the first page and builds the fonts with their
    // metrics, so drawing can begin at once. Fechar must be called at the end.
    FolhaPura(const QString& arquivo, const QPageSize& papel, const QMarginsF& margens)
        : file_(arquivo), margens_(margens)
    {
        file_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&file_);
        // Set before the painter begins and before the metrics are made, since the scale and the
        // text widths all follow from it.
        writer_->setResolution(600);
        // The writer gets zero margins, so device coordinates start at the paper's corner. The
        // real margins are added by X and by the starting top that Desenhar chooses.
        writer_->setPageLayout(QPageLayout(papel, QPageLayout::Portrait, QMarginsF()));
        // Device units per millimetre: 600 / 25.4 is about 23.62.
        escala_ = writer_->resolution() / 25.4;
        altura_ = papel.size(QPageSize::Millimeter).height();
        // On Letter paper with side margins of 5 and 10 mm, 215.9 - 15 = 200.9 mm, or about 759
        // pixels.
        largura_ = (papel.size(QPageSize::Millimeter).width() - margens.left() - margens.right()) * 96 / 25.4;
        painter_.begin(writer_.get());
        const double pontos[kFontes] = {6, 7, 7, 8, 8, 10};
        const bool negrito[kFontes] = {true, false, true, false, true, true};
        // The metrics are made against the writer, so widths come out in its 600 dpi units and can
        // be compared with box widths scaled the same way. Screen metrics would break lines in the
        // wrong places.
        for (int f = 0; f < kFontes; ++f) {
            fontes_[f] = QFont(QStringLiteral("Arial"));
            fontes_[f].setPointSizeF(pontos[f]);
            fontes_[f].setBold(negrito[f]);
            medidas_[f] = std::make_unique<QFontMetricsF>(fontes_[f], writer_.get());
        }
    }

    // The printable width in pixels; the paper's height and the margins in millimetres.
    double Largura() const { return largura_; }
    double Altura() const { return altura_; }
    const QMarginsF& Margens() const { return margens_; }

    void NovaPagina() { writer_->newPage(); }
    // Nothing can be drawn afterwards. The order matters: the painter lets go of the writer before
    // the writer is destroyed, and the writer is done with the file before it closes.
    void Fechar()
    {
        painter_.end();
        writer_.reset();
        file_.close();
    }

    // The lines of a text in a box `largura` pixels wide, broken between words when it does not fit.
    QStringList Linhas(Fonte f, const QString& texto, double largura) const
    {
        // The box width in device units: 217 pixels become 217 * 600 / 96 = 1356.25.
        const double limite = largura * 25.4 / 96 * escala_;
        // An empty text also leaves here, as one empty line, so a blank paragraph still takes up
        // its line.
        if (medidas_[f]->horizontalAdvance(texto) <= limite)
            return {texto};
        QStringList linhas;
        QString linha;
        for (const QString& palavra : texto.split(u' ')) {
            const QString maior = linha.isEmpty() ? palavra : linha + u' ' + palavra;
            // Without the test for an empty line, a word wider than the whole box would first push
            // out a blank line. Such a word stays whole on a line of its own.
            if (!linha.isEmpty() && medidas_[f]->horizontalAdvance(maior) > limite) {
                linhas << linha;
                linha = palavra;
            } else {
                linha = maior;
            }
        }
        return linhas << linha;
    }
    // Millimetres between the lines of a font.
    double Entrelinha(Fonte f) const { return medidas_[f]->lineSpacing() / escala_; }

    // A text at (x, y) of the block whose top is `topo` mm; an empty text draws nothing.
    void Texto(double topo, double x, double y, double largura, Fonte f, const QString& texto,
               Qt::Alignment alinhamento = Qt::AlignLeft)
    {
        if (texto.isEmpty())
            return;
        // Font and pen are set only when the font changes. Caneta resets atual_, so the first text
        // after a rule or box sets both again.
        if (f != atual_) {
            painter_.setFont(fontes_[f]);
            painter_.setPen(Qt::black);
            atual_ = f;
        }
        double esquerda = X(x);
        if (alinhamento != Qt::AlignLeft) {
            // The room left in the box: all of it goes before a right-aligned text, half before a
            // centred one. A text wider than its box makes this negative and starts left of the
            // box; nothing is clipped.
            const double sobra = Mm(largura) * escala_ - medidas_[f]->horizontalAdvance(texto);
            esquerda += alinhamento == Qt::AlignRight ? sobra : sobra / 2;
        }
        // drawText takes the baseline, so the ascent is added to make y the top of the text.
        painter_.drawText(QPointF(esquerda, Y(topo, y) + medidas_[f]->ascent()), texto);
    }
    // A rule across the middle of the box (x, y, largura, altura).
    void Traco(double topo, double x, double y, double largura, double altura)
    {
        Caneta();
        // Half the height down: a box at y 32 with height 2 puts the rule at 33.
        const double meio = Y(topo, y) + Mm(altura / 2) * escala_;
        painter_.drawLine(QPointF(X(x), meio), QPointF(X(x + largura), meio));
    }
    void Caixa(double topo, double x, double y, double largura, double altura)
    {
        Caneta();
        painter_.drawRect(QRectF(X(x), Y(topo, y), Mm(largura) * escala_, Mm(altura) * escala_));
    }
    // Stretches the picture to fill the box without keeping its proportions: a 320 by 240 logo in
    // an 80 by 70 box comes out slightly taller. A null image draws nothing.
    void Imagem(double topo, double x, double y, double largura, double altura, const QImage& imagem)
    {
        if (!imagem.isNull())
            painter_.drawImage(QRectF(X(x), Y(topo, y), Mm(largura) * escala_, Mm(altura) * escala_), imagem);
    }

    // 96 pixels are 25.4 mm, so a heading of 34 pixels takes about 9 mm.
    static double Mm(double px) { return px * 25.4 / 96; }

private:
    // The left margin is added here, but Y adds no top margin: block tops already count from the
    // paper's edge.
    double X(double px) const { return (margens_.left() + Mm(px)) * escala_; }
    static double Y0(double topo, double px) { return topo + Mm(px); }
    double Y(double topo, double px) const { return Y0(topo, px) * escala_; }
    // A pen of 0.2 mm, about 4.7 units at 600 dpi and never under one unit. It replaces the pen
    // the texts use, hence the reset of atual_.
    void Caneta()
    {
        painter_.setPen(QPen(Qt::black, std::max(1.0, 0.2 * escala_)));
        painter_.setBrush(Qt::NoBrush);
        atual_ = kFontes;
    }

    // Declared first, so it is in place before the writer exists and goes away after it.
    const TPdfPageBuffers buffers_;  // as a program writing PDFs keeps them, and as ours does
    QFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    // Declared after the writer and the file, so that if Fechar is not reached the painter is
    // still destroyed first, then the writer, then the file.
    QPainter painter_;
    QMarginsF margens_;
    double escala_ = 1, altura_ = 0, largura_ = 0;
    QFont fontes_[kFontes];
    std::unique_ptr<QFontMetricsF> medidas_[kFontes];
    int atual_ = kFontes;
};

// Reads and draws one fixed order for one company, as often as Run is called. It keeps a reference
// to the database, which must be open at construction and outlive this object.
class OrcamentoPuro {
public:
    // The statements prepared once; the warranty note read once, as the program keeps its settings.
    OrcamentoPuro(TIBDatabase& database, int pedido, int empresa, const QString& versao)
        : database_(database), pedido_(pedido), codigoEmpresa_(empresa), versao_(versao)
    {
        using namespace orcamento_puro;
        transaction_.SetDefaultDatabase(&database_);
        // Preparing a statement needs an active transaction. The prepared statements outlast its
        // commit and serve in the transactions Ler starts.
        transaction_.StartTransaction();
        empresaSql_ = std::make_unique<BareStatement>(database_, transaction_, kSqlEmpresa, &status_);
        pedidoSql_ = std::make_unique<BareStatement>(database_, transaction_, kSqlPedido, &status_);
        itensSql_ = std::make_unique<BareStatement>(database_, transaction_, kSqlItens, &status_);
        BareStatement garantia(database_, transaction_, "select OBSGARANTIA_OS from TABPARAM where ACODEMPRESA = ?",
                               &status_);
        // The company code is bound as text here, while Ler binds it as a number for CADEMP.
        garantia.Text(0, std::to_string(codigoEmpresa_));
        // With no row the note stays empty and Desenhar leaves its block out; with several, the
        // last one read counts.
        for (garantia.Open(); garantia.Fetch();)
            garantia_ = Texto(garantia, 0).trimmed();
        transaction_.Commit();
    }
    // The statements were given the address of status_, so they are released before it is
    // disposed. Members are destroyed only after this body, which would be too late.
    ~OrcamentoPuro()
    {
        empresaSql_.reset();
        pedidoSql_.reset();
        itensSql_.reset();
        status_.dispose();
    }

    // Reads the order and writes its page(s) to `arquivo`; false for an unknown order.
    bool Run(const QString& arquivo)
    {
        // An unknown order stops here, before the file is opened, so whatever stood at `arquivo`
        // is left as it was.
        if (!Ler())
            return false;
        Desenhar(arquivo);
        return true;
    }

    // Pages of the last document drawn. Desenhar resets the count, so a Run that answers false
    // leaves the earlier number.
    int Paginas() const { return paginas_; }
    // The order's row in the columns of kSqlPedido and the company's in those of kSqlEmpresa, as read.
    const QStringList& Pedido() const { return linha_; }
    const QStringList& Empresa() const { return empresa_; }

private:
    using Item = orcamento_puro::Item;

    // A column as printable text, null as an empty string. Numbers lose their decimals, 10.75
    // giving "10", so amounts are read with Numero. Text bytes are taken as Latin-1, which the
    // connection's character set must match.
    static QString Texto(const BareStatement& consulta, unsigned i)
    {
        if (consulta.OutNull(i))
            return QString();
        if (!consulta.IsText(i))
            return QString::number(static_cast<qint64>(consulta.OutNumber(i)));
        const std::string texto = consulta.OutText(i);
        return QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()));
    }
    static double Numero(const BareStatement& consulta, unsigned i)
    {
        return consulta.OutNull(i) ? 0 : consulta.OutNumber(i);
    }

    // Reads company, order and items in one transaction and replaces what the last run left. The
    // lists and the logo are cleared first, so a query that finds nothing cannot leave earlier
    // rows behind. Answers whether the order row was found; an order without items still counts.
    bool Ler()
    {
        using namespace orcamento_puro;
        // Set before the transaction starts, because the parameters apply at its start. Reading
        // needs no write access.
        transaction_.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
        transaction_.StartTransaction();
        Firebird::IAttachment* conexao = database_.Handle();
        BareStatement& e = *empresaSql_;
        e.Number(0, codigoEmpresa_);
        empresa_.clear();
        logo_ = QImage();
        for (e.Open(); e.Fetch();) {
            for (unsigned i = 0; i < 8; ++i)
                empresa_ << Texto(e, i);
            // Reading a blob takes the attachment as well as the row. An empty one leaves logo_
            // null, which Desenhar takes as "no logo" and moves the company's texts to the left
            // edge.
            const std::string bytes = e.OutBlob(8, conexao);
            if (!bytes.empty())
                logo_.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        }
        BareStatement& p = *pedidoSql_;
        p.Number(0, pedido_);
        linha_.clear();
        for (p.Open(); p.Fetch();) {
            for (unsigned i = 0; i < kColunasPedido; ++i) {
                // The mechanic's notes are a blob, so Texto cannot read them; the other columns go
                // through it.
                if (i == pObsMecanico) {
                    const std::string texto = p.OutBlob(i, conexao);
                    linha_ << QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()));
                } else {
                    linha_ << Texto(p, i);
                }
            }
            // The date and the two amounts are kept apart from linha_, because its texts hold only
            // whole numbers and could not give cents or a formatted date.
            emissao_ = p.OutNull(pEmissao) ? QDate() : Dia(p.OutStamp(pEmissao));
            bruto_ = Numero(p, pBruto);
            liquido_ = Numero(p, pLiquido);
        }
        BareStatement& s = *itensSql_;
        s.Number(0, pedido_);
        itens_.clear();
        for (s.Open(); s.Fetch();) {
            Item& item = itens_.emplace_back();
            item.Incidencia = Texto(s, 0);
            item.Codigo = Texto(s, 1);
            item.Descricao = Texto(s, 2);
            // A line entered without a description prints the product's own.
            if (item.Descricao.trimmed().isEmpty())
                item.Descricao = Texto(s, 3);
            item.Ncm = Texto(s, 4);
            item.Tecnico = Texto(s, 5);
            item.Local = Texto(s, 6);
            item.Qtde = Numero(s, 7);
            item.Unidade = Texto(s, 8);
            item.Unitario = Numero(s, 9);
            item.Desconto = Numero(s, 10);
            // A surcharge line keeps its surcharge where a discount would be: it adds to the line.
            const double vrDesconto = Numero(s, 11);
            item.Ajuste = Texto(s, 12).trimmed() == QLatin1String("A") ? -vrDesconto : vrDesconto;
            // The gross is rounded to cents before the adjustment comes off: 2 at 17.50 with 3.50
            // off is 35.00 - 3.50 = 31.50, and with a surcharge of 3.50 it is 38.50.
            item.Valor = std::round(item.Qtde * item.Unitario * 100) / 100 - item.Ajuste;
            item.Tipo = Texto(s, 13).trimmed();
            item.Peca = item.Tipo == QLatin1String("1") || item.Tipo == QLatin1String("8");
            // Services go to group 3 when marked "1" in SERVICO_TERC, otherwise to 2. A part
            // marked as original goes to 4 whatever its tax legend says; the remaining parts go to
            // 1 with legend "T" and to 5 without it.
            if (!item.Peca)
                item.Grupo = Texto(s, 14).trimmed() == QLatin1String("1") ? 3 : 2;
            else if (Texto(s, 15).trimmed() == QLatin1String("T"))
                item.Grupo = 4;
            else
                item.Grupo = Texto(s, 16).trimmed() == QLatin1String("T") ? 1 : 5;
        }
        // From here on everything needed is in members, so no transaction stays open while the
        // page is drawn.
        transaction_.Commit();
        // By group, the higher product kind first, then as entered.
        std::stable_sort(itens_.begin(), itens_.end(), [](const Item& a, const Item& b) {
            // Desenhar opens a heading and closes a sub-total wherever the group changes, so lines
            // of one group must be adjacent. The kinds compare as text, which puts "8" before "1";
            // equal lines keep their ITEM_ID order because the sort is stable.
            return a.Grupo != b.Grupo ? a.Grupo < b.Grupo : a.Tipo > b.Tipo;
        });
        return !linha_.isEmpty();
    }

    // The calendar day of an engine timestamp; the time of day is dropped.
    static QDate Dia(const ISC_TIMESTAMP& momento)
    {
        unsigned ano = 0, mes = 0, dia = 0;
        Firebird::fb_get_master_interface()->getUtilInterface()->decodeDate(momento.timestamp_date, &ano, &mes, &dia);
        return QDate(static_cast<int>(ano), static_cast<int>(mes), static_cast<int>(dia));
    }

    void Desenhar(const QString& arquivo);

    TIBDatabase& database_;
    int pedido_;
    int codigoEmpresa_;
    QString versao_;
    QString garantia_;
    TIBTransaction transaction_;
    // Shared by the statements and disposed by hand in the destructor.
    Firebird::ThrowStatusWrapper status_{Firebird::fb_get_master_interface()->getStatus()};
    std::unique_ptr<BareStatement> empresaSql_, pedidoSql_, itensSql_;

    QStringList empresa_;
    QImage logo_;
    // The order's texts, indexed by ColunaPedido; empty when the order was not found.
    QStringList linha_;
    QDate emissao_;
    double bruto_ = 0, liquido_ = 0;
    std::vector<Item> itens_;
    int paginas_ = 0;
};

// Prepares the texts and sums, defines the drawing steps, then places the blocks from top to
// bottom. The steps are lambdas sharing `y`, `corpo` and `grupoAberto`, so each one depends on the
// state the step before it left. Ler must have found the order, since its columns are read by
// index without a check.
inline void OrcamentoPuro::Desenhar(const QString& arquivo)
{
    using namespace orcamento_puro;
    using F = FolhaPura;
    // A fixed locale, so the decimal comma does not depend on the machine's settings.
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // "#0.####": up to four decimals, none when whole.
    const auto decimais = [](double valor) {
        // 12.5 starts as "12,5000" and ends as "12,5"; 10 starts as "10,0000" and ends as "10".
        // The zeros stop at the comma, so the 0 of the 10 itself stays.
        QString texto = brasil.toString(valor, 'f', 4);
        texto.remove(brasil.groupSeparator());
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(brasil.decimalPoint()))
            texto.chop(1);
        return texto;
    };
    // A missing date prints as nothing, and so does the validity date derived from it.
    const auto data = [](const QDate& dia) { return dia.isValid() ? dia.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    // Each # takes the next digit and other characters are copied: 12345678909 in the CPF form
    // gives 123.456.789-09. Digits that run out become blanks, and surplus ones are dropped.
    const auto mascara = [](const QString& digitos, const char* forma) {
        QString texto;
        qsizetype d = 0;
        for (const char* c = forma; *c; ++c)
            texto += *c == '#' ? (d < digitos.size() ? digitos[d++] : QChar(u' ')) : QChar::fromLatin1(*c);
        return texto;
    };
    const auto digitos = [](const QString& texto) {
        QString so;
        for (const QChar c : texto)
            if (c.isDigit())
                so += c;
        return so;
    };

    const QStringList& p = linha_;
    const QStringList& e = empresa_;
    const bool os = p[pTipo].trimmed() == QLatin1String("R");
    const QString status = p[pStatus].trimmed();
    QString titulo;
    // A status outside the list leaves only the first words of the title. "B" has a name for
    // service orders but none for quotes.
    if (os)
        titulo = QStringLiteral("Ordem de Serviço ")
                 + (status == QLatin1String("A")   ? QStringLiteral("Pendente")
                    : status == QLatin1String("P") ? QStringLiteral("Concluída")
                    : status == QLatin1String("B") ? QStringLiteral("Faturada")
                    : status == QLatin1String("C") ? QStringLiteral("Cancelada")
                                                   : QString());
    else
        titulo = QStringLiteral("Orçamento ")
                 + (status == QLatin1String("A")   ? QStringLiteral("Parcial")
                    : status == QLatin1String("P") ? QStringLiteral("Aprovado")
                    : status == QLatin1String("C") ? QStringLiteral("Cancelado")
                                                   : QString());
    QStringList endereco;
    const QString rua = e[2].trimmed().isEmpty() ? e[1] : e[1] + QStringLiteral(", ") + e[2].trimmed();
    for (const QString& parte : {rua, e[3], e[4], e[5]})
        if (!parte.trimmed().isEmpty())
            endereco << parte.trimmed();
    static const char* const combustiveis[][2] = {{"A", "Álcool"}, {"G", "Gasolina"}, {"D", "Diesel"},
                                                   {"N", "Gás Natural"}, {"T", "Total Flex"}, {"O", "Outro"}};
    // A letter missing from the table is printed as it was stored.
    QString combustivel = p[pCombustivel];
    for (const auto& [letra, nome] : combustiveis)
        if (p[pCombustivel].trimmed() == QLatin1String(letra))
            combustivel = QString::fromUtf8(nome);
    // The company number wins over the personal one when both are filled. The digit count then
    // picks the mask, 14 or 11; with any other count the cell stays empty.
    const QString documento = digitos(p[pCgc].trimmed().isEmpty() ? p[pCpf] : p[pCgc]);
    const QString cpfCnpj = documento.size() == 14   ? mascara(documento, "##.###.###/####-##")
                            : documento.size() == 11 ? mascara(documento, "###.###.###-##")
                                                     : QString();
    const QString ieRg = p[pCgf].trimmed().isEmpty() ? p[pRg] : p[pCgf];
    // Tested for blank first, since the mask would otherwise print its dot and dash around blanks.
    const QString cep = p[pCep].trimmed().isEmpty() ? QString() : mascara(digitos(p[pCep]), "##.###-###");
    // The first nickname, in alphabetical order, of the mechanics on the order's parts.
    QString vendedorProduto;
    for (const Item& item : itens_)
        if (item.Peca && !item.Tecnico.isEmpty() && (vendedorProduto.isEmpty() || item.Tecnico < vendedorProduto))
            vendedorProduto = item.Tecnico;
    // Indexed by group; entry 0 stays unused because groups start at 1.
    double somas[6] = {0, 0, 0, 0, 0, 0};
    double ajustes = 0;
    for (const Item& item : itens_) {
        somas[item.Grupo] += item.Valor;
        ajustes += item.Ajuste;
    }
    static const char* const grupos[] = {"", "Produtos (Peças)", "Serviços", "Outros Serviços", "Peças Originais",
                                         "Outros Produtos"};

    F folha(arquivo, QPageSize(QPageSize::Letter), QMarginsF(5, 5, 10, 15));
    const double largura = folha.Largura();
    // The top of the footer and the lowest point a block may reach. On Letter paper: 279.4 - 15 -
    // 11.9, about 252.5 mm.
    const double rodape = folha.Altura() - folha.Margens().bottom() - F::Mm(45);
    const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const QString credito = QStringLiteral("Oficinex Sistemas © %1 - sistema de gestão para oficinas e autopeças")
                                .arg(QDate::currentDate().year());
    // The first ten widths add up to 675 and the total takes the rest, about 84 pixels on Letter.
    // A changed width must change the 675 too.
    const Coluna colunas[] = {{"INCID", 40, false},     {"Código", 60, false},  {"Descrição", 220, false},
                              {"Cód. NCM", 55, false},  {"Técnico", 70, false}, {"Local", 60, false},
                              {"Qtde", 40, true},       {"UN", 25, false},      {"Preço UN", 60, true},
                              {"Desc.%", 45, true},     {"Total", largura - 675, true}};
    // The top of the next block, in millimetres from the paper's edge.
    double y = 0;
    // Whether the page already holds a block below its headings; caber turns the page only then.
    bool corpo = false;
    // The group whose heading should be repeated if the page turns, 0 between groups.
    int grupoAberto = 0;
    paginas_ = 0;

    struct Celula {
        const char* Rotulo;
        QString Valor;
        double Largura;
    };
    // A row of cells, each label with its value 12 pixels below. In the calls below the last width
    // is the page width minus the others, so the rows end at the right margin.
    const auto celulas = [&](double topo, double linha, std::initializer_list<Celula> lista) {
        double x = 0;
        for (const Celula& c : lista) {
            folha.Texto(topo, x, linha, c.Largura - 4, F::f6n, QString::fromUtf8(c.Rotulo));
            folha.Texto(topo, x, linha + 12, c.Largura - 4, F::f8, c.Valor);
            x += c.Largura;
        }
    };
    // Draws at `y` and moves it down by 34 pixels. Whoever calls it must have reserved that room,
    // as the item loop does.
    const auto cabecalhoGrupo = [&](int grupo) {
        folha.Texto(y, 0, 2, 300, F::f8n, QString::fromUtf8(grupos[grupo]));
        double x = 0;
        for (const Coluna& c : colunas) {
            folha.Texto(y, x, 18, c.Largura - 3, F::f7n, QString::fromUtf8(c.Titulo), c.Direita ? Qt::AlignRight : Qt::AlignLeft);
            x += c.Largura;
        }
        folha.Traco(y, 0, 32, largura, 2);
        y += F::Mm(34);
    };
    // The program's version, the page number and the credit line at the foot of every page.
    const auto rodapeDaPagina = [&] {
        // Placed at the fixed footer top, not at `y`. It prints paginas_, so it must run before
        // the count moves on.
        folha.Traco(rodape, 0, 0, largura, 6);
        folha.Texto(rodape, 0, 8, 250, F::f7, QStringLiteral("Vendaria ") + versao_);
        folha.Texto(rodape, largura - 80, 8, 35, F::f7, QStringLiteral("Pagina:"));
        folha.Texto(rodape, largura - 44, 8, 44, F::f7, QString::number(paginas_));
        folha.Texto(rodape, 0, 24, largura, F::f7, credito, Qt::AlignHCenter);
    };
    const auto novaPagina = [&] {
        // The first page exists once the painter begins, so only later calls ask for a new one,
        // after giving the page they leave its footer.
        if (paginas_ > 0) {
            rodapeDaPagina();
            folha.NovaPagina();
        }
        ++paginas_;
        y = folha.Margens().top();
        corpo = false;
        if (paginas_ == 1) {
            // The company block, the date, the title and the order's people beside them.
            folha.Imagem(y, 0, 0, 80, 70, logo_);
            // The logo is 80 pixels wide, with a gap of 8.
            const double x = logo_.isNull() ? 0 : 88;
            folha.Texto(y, x, 0, largura - 318, F::f10n, e[0]);
            folha.Texto(y, x, 19, largura - 318, F::f8, endereco.join(QStringLiteral(", ")));
            folha.Texto(y, x, 34, 32, F::f8, QStringLiteral("Fone:"));
            folha.Texto(y, x + 34, 34, 200, F::f8, e[6]);
            if (!logo_.isNull())
                folha.Texto(y, x, 49, largura - 318, F::f7, e[7]);
            folha.Texto(y, largura - 200, 0, 64, F::f8, QStringLiteral("Data/Hora:"));
            folha.Texto(y, largura - 134, 0, 134, F::f8, agora);
            folha.Texto(y, 0, 66, largura, F::f10n, titulo, Qt::AlignHCenter);
            const char* const rotulos[] = {"Recepcionista:", "Situação:", "Forma PGTO :", "Técnico (Vistoria):"};
            const QString valores[] = {p[pApelidoVendedor], p[pSituacao], p[pFormaPgto], p[pMecanico]};
            for (int i = 0; i < 4; ++i) {
                folha.Texto(y, largura - 230, 17 + i * 12, 92, F::f7n, QString::fromUtf8(rotulos[i]));
                folha.Texto(y, largura - 136, 17 + i * 12, 136, F::f7, valores[i]);
            }
            if (p[pReimpressao].trimmed() == QLatin1String("S"))
                folha.Texto(y, 0, 83, largura, F::f8n, QStringLiteral("* R E I M P R E S S Ã O *"), Qt::AlignHCenter);
            y += F::Mm(98);
        }
        // The order, vehicle and client on every page.
        folha.Texto(y, 0, 0, largura, F::f8n,
                    os ? QStringLiteral("Informações da Ordem de Serviço") : QStringLiteral("Informações do Orçamento"));
        folha.Traco(y, 0, 14, largura, 2);
        // Validity is one month after issue: 10/12/2026 gives 10/01/2027, and a day the next month
        // lacks becomes that month's last.
        celulas(y, 17, {{os ? "No Ordem" : "No Orçamento", Zeros(p[pNumero].toLongLong(), 6), 70},
                        {"Data Emissão", data(emissao_), 80},
                        {"Valido até", data(emissao_.addMonths(1)), 80},
                        {"Placa", p[pPlaca], 80},
                        {"Ano", p[pAno], 50},
                        {"Modelo", p[pModelo], 150},
                        {"Cor", p[pCor], 100},
                        {"Local", p[pLocal], largura - 610}});
        celulas(y, 45, {{"Descrição Veiculo", p[pDescrVeiculo], 200},
                        {"Tipo Veiculo", p[pTipoVeiculo], 150},
                        {"Odömetro (Km)", p[pOdometro], 90},
                        {"Tanque", p[pTanque], 60},
                        {"Tipo Combustivel", combustivel, 100},
                        {"Num. Chassi", p[pChassi], largura - 600}});
        celulas(y, 73, {{"Recepcionista", p[pVendedor], 190},
                        {"Técnico (Vistoria)", p[pMecanico], 190},
                        {"Operador (Usuário)", p[pUsuario], 190},
                        {"Vendedor (Produto)", vendedorProduto, largura - 570}});
        folha.Texto(y, 0, 101, 70, F::f7n, QStringLiteral("Observações:"));
        folha.Texto(y, 72, 101, largura - 72, F::f8, p[pObservacao]);
        folha.Texto(y, 0, 118, largura, F::f8n, QStringLiteral("Informações do Cliente"));
        folha.Traco(y, 0, 132, largura, 2);
        celulas(y, 135, {{"Nome", p[pNome], 300}, {"Contato", p[pContato], 150}, {"Documento", p[pDocumento], 150},
                         {"Fone", p[pFone], largura - 600}});
        celulas(y, 163, {{"Endereço", p[pEndereco], 250}, {"No.", p[pNumeroEnd], 50}, {"Bairro", p[pBairro], 150},
                         {"Cidade", p[pCidade], 150}, {"Fax", p[pFax], largura - 600}});
        celulas(y, 191, {{"CPF/CNPJ", cpfCnpj, 130}, {"IE/RG", ieRg, 120}, {"UF", p[pUf], 40}, {"CEP", cep, 80},
                         {"E-Mail", p[pEmail], 230}, {"Celular", p[pCelular], largura - 600}});
        y += F::Mm(226);
        // A page turned in the middle of a group repeats its title and columns, also when only the
        // sub-total moves over.
        if (grupoAberto)
            cabecalhoGrupo(grupoAberto);
    };
    // Room for a block of `altura` mm below what the page holds; a new page otherwise.
    const auto caber = [&](double altura) {
        // On a page with nothing below its headings a block is placed even if it is too tall,
        // since another page would give it no more room. The 0.01 mm absorbs rounding in the
        // running sum.
        if (corpo && y + altura > rodape + 0.01)
            novaPagina();
        corpo = true;
    };

    novaPagina();
    const double entrelinha = folha.Entrelinha(F::f7);
    for (std::size_t i = 0; i < itens_.size(); ++i) {
        const Item& item = itens_[i];
        // 217 is the description column's 220 less the gap of 3, the width it is drawn in.
        const QStringList descricao = folha.Linhas(F::f7, item.Descricao, 217);
        // At least 15 pixels, or the wrapped lines plus one pixel, so a long description pushes
        // the next item down.
        const double altura = std::max(F::Mm(15), descricao.size() * entrelinha + F::Mm(1));
        // grupoAberto is 0 while room is sought for a new group, so a page turned there draws no
        // heading of its own and cabecalhoGrupo draws it once.
        if (item.Grupo != grupoAberto) {
            // A group's title stays with its first line.
            caber(F::Mm(34) + altura);
            cabecalhoGrupo(item.Grupo);
            grupoAberto = item.Grupo;
        } else {
            caber(altura);
        }
        // In the order of `colunas`. The third is left empty because the description is drawn line
        // by line.
        const QString valores[] = {item.Incidencia, item.Codigo, QString(), item.Ncm, item.Tecnico, item.Local,
                                   Quantidade(item.Qtde), item.Unidade, Valor(item.Unitario),
                                   item.Desconto == 0 ? QStringLiteral("---") : decimais(item.Desconto), Valor(item.Valor)};
        double x = 0;
        for (int c = 0; c < 11; ++c) {
            if (c == 2)
                for (int l = 0; l < descricao.size(); ++l)
                    folha.Texto(y + l * entrelinha, x, 0, colunas[c].Largura - 3, F::f7, descricao[l]);
            else
                folha.Texto(y, x, 0, colunas[c].Largura - 3, F::f7, valores[c],
                            colunas[c].Direita ? Qt::AlignRight : Qt::AlignLeft);
            x += colunas[c].Largura;
        }
        y += altura;
        // The last line of a group, or of the order, is followed by the group's sub-total.
        if (i + 1 == itens_.size() || itens_[i + 1].Grupo != item.Grupo) {
            caber(F::Mm(20));
            folha.Texto(y, largura - 230, 2, 110, F::f8n, QStringLiteral("Vr Sub Total:"), Qt::AlignRight);
            folha.Texto(y, largura - 115, 2, 115, F::f8n, Valor(somas[item.Grupo]), Qt::AlignRight);
            y += F::Mm(20);
            // Closed before the next block looks for room, so a page turned for it does not repeat
            // a finished group.
            grupoAberto = 0;
        }
    }

    // Totals, technical notes, signature and the blank grid for extra services.
    caber(F::Mm(296));
    // The parts from here to the grid are placed relative to one top, with 296 pixels, about 78
    // mm, reserved together so that they stay on one page.
    folha.Caixa(y, largura - 232, 2, 232, 54);
    // The gross comes from the items: net sums plus the adjustments taken off, so 31.50 + 3.50
    // gives back 35.00. The discount and the net come from the order row.
    const QString totais[][2] = {
        {QStringLiteral("Vr Bruto:"), Valor(ajustes + somas[1] + somas[2] + somas[3] + somas[4] + somas[5])},
        {QStringLiteral("Vr Desconto:"), Valor(bruto_ - liquido_)},
        {QStringLiteral("Vr Líquido:"), Valor(liquido_)}};
    for (int t = 0; t < 3; ++t) {
        folha.Texto(y, largura - 228, 5 + t * 16, 100, F::f8n, totais[t][0]);
        folha.Texto(y, largura - 125, 5 + t * 16, 120, F::f8n, totais[t][1], Qt::AlignRight);
    }
    folha.Texto(y, 0, 2, 200, F::f8n, QStringLiteral("Obs Técnicas"));
    // Counts drawn lines across paragraphs, so a wrapped paragraph pushes the following ones down.
    int linha = 0;
    for (const QString& paragrafo : p[pObsMecanico].split(u'\n'))
        for (const QString& texto : folha.Linhas(F::f8, paragrafo, largura - 242))
            folha.Texto(y + linha++ * folha.Entrelinha(F::f8), 0, 17, largura - 242, F::f8, texto);
    folha.Traco(y, largura / 2 - 150, 100, 300, 2);
    folha.Texto(y, largura / 2 - 150, 104, 300, F::f8, QStringLiteral("Assinatura do Cliente"), Qt::AlignHCenter);
    // Left edge and width of each grid column; the last runs to the right margin. The six rules in
    // each are 20 pixels apart and stop 6 short of the column's width.
    const double grade[][2] = {{0, 100}, {110, 150}, {270, 380}, {660, largura - 660}};
    const char* const titulos[] = {"Código", "Referência", "Descrição", "Quant."};
    for (int c = 0; c < 4; ++c) {
        folha.Texto(y, grade[c][0], 136, grade[c][1], F::f8n, QString::fromUtf8(titulos[c]));
        for (int l = 0; l < 6; ++l)
            folha.Traco(y, grade[c][0], 172 + l * 20, grade[c][1] - 6, 2);
    }
    y += F::Mm(296);
    if (!garantia_.isEmpty()) {
        const QStringList linhas = garantia_.split(u'\n');
        // Reserves 15 pixels for each line of the note as it was typed.
        caber(F::Mm(15 * linhas.size()));
        int l = 0;
        for (const QString& paragrafo : linhas)
            for (const QString& texto : folha.Linhas(F::f8, paragrafo, largura))
                folha.Texto(y + l++ * folha.Entrelinha(F::f8), 0, 0, largura, F::f8, texto);
        y += F::Mm(15 * linhas.size());
    }
    // novaPagina gives a footer only to pages it leaves, so the last page gets its own here.
    rodapeDaPagina();
    // Completes the file before Run returns, so the caller can open or measure it at once.
    folha.Fechar();
}

}  // namespace bench
