#pragma once

// How a report bench compares our reports with their bare sides: the bare client's connection and
// its statements bound to the company and the period, the groups of a report's lines, and the
// rounds of each comparison, both answers printed and checked, the ratios printed last.

#include "bench/Alternating.h"
#include "bench/BareStatement.h"
#include "bench/RelatorioPuro.h"
#include "core/connection/Connection.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A moment of a day as the engine keeps it.
inline ISC_TIMESTAMP Momento(const QDate& dia, int h, int m, int s, int ms)
{
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    ISC_TIMESTAMP value;
    value.timestamp_date = util->encodeDate(dia.year(), dia.month(), dia.day());
    value.timestamp_time = util->encodeTime(h, m, s, ms * 10);
    return value;
}

// Prints both sides' answers; false, with a message, when they differ or are empty.
inline bool ConferirRespostas(const std::string& nome, const Resposta& nossa, const Resposta& pura)
{
    std::printf("%s: answer ours %d texts %llx, bare %d texts %llx\n", nome.c_str(), nossa.Textos,
                static_cast<unsigned long long>(nossa.Soma), pura.Textos, static_cast<unsigned long long>(pura.Soma));
    if (nossa == pura && nossa.Textos > 0)
        return true;
    std::fprintf(stderr, "%s: the two sides' answers differ\n", nome.c_str());
    return false;
}

// The bare client's connection and transaction, and the company and period its statements read.
struct Bare {
    TIBDatabase& database;
    QDate inicio, fim;
    TIBTransaction transaction;
    Firebird::ThrowStatusWrapper status{Firebird::fb_get_master_interface()->getStatus()};

    Bare(TIBDatabase& db, const QDate& de, const QDate& ate) : database(db), inicio(de), fim(ate)
    {
        transaction.SetDefaultDatabase(&database);
    }
    ~Bare() { status.dispose(); }
};

// A statement of the bench prepared once whose first three values are the company and the period.
class Consulta {
public:
    Consulta(Bare& bare, const char* sql) : bare_(bare)
    {
        bare_.transaction.StartTransaction();
        statement_ = std::make_unique<BareStatement>(bare_.database, bare_.transaction, sql, &bare_.status);
        bare_.transaction.Commit();
    }
    // Opens the cursor in a read transaction of its own, with company "1" and the period.
    void Abrir()
    {
        bare_.transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
        bare_.transaction.StartTransaction();
        statement_->Text(0, "1");
        statement_->Stamp(1, Momento(bare_.inicio, 0, 0, 0, 0));
        statement_->Stamp(2, Momento(bare_.fim, 23, 59, 59, 999));
        statement_->Open();
    }
    bool Proxima()
    {
        if (statement_->Fetch())
            return true;
        bare_.transaction.Commit();
        return false;
    }
    // A column as text (numbers as their digits), in the connection's ISO8859_1.
    QString Texto(unsigned i) const
    {
        if (statement_->OutNull(i))
            return QString();
        if (!statement_->IsText(i))
            return QString::number(Inteiro(i));
        const std::string texto = statement_->OutText(i);
        return QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()));
    }
    double Numero(unsigned i) const { return statement_->OutNull(i) ? 0 : statement_->OutNumber(i); }
    qint64 Inteiro(unsigned i) const { return static_cast<qint64>(Numero(i)); }
    ISC_TIMESTAMP Instante(unsigned i) const { return statement_->OutStamp(i); }
    bool Nulo(unsigned i) const { return statement_->OutNull(i); }

private:
    Bare& bare_;
    std::unique_ptr<BareStatement> statement_;
};

// The groups of a report's lines: the first level whose key changed since the last row.
class Quebras {
public:
    explicit Quebras(int niveis) : chaves_(static_cast<size_t>(niveis)) {}
    int Nivel(const std::vector<QString>& chaves)
    {
        int nivel = primeira_ ? 0 : static_cast<int>(chaves.size());
        for (size_t k = 0; !primeira_ && k < chaves.size(); ++k)
            if (chaves[k] != chaves_[k]) {
                nivel = static_cast<int>(k);
                break;
            }
        primeira_ = false;
        chaves_ = chaves;
        return nivel;
    }
    bool Primeira() const { return primeira_; }

private:
    std::vector<QString> chaves_;
    bool primeira_ = true;
};

// One report compared: ours built and prepared once, the bare side's statement prepared once.
struct Comparacao {
    std::string nome;
    std::function<void(const QString&)> nosso;
    std::function<Resposta()> respostaNossa;
    std::function<Resposta(const QString&)> puro;
};

// A comparison whose ours is a report made by its dialog's steps, prepared once and written to PDF
// each round, its answer read from the named texts of its pages; the bare side runs `sql`
// (prepared once) and lays out its own pages.
template <class Relatorio>
Comparacao Comparar(const char* nome, std::shared_ptr<Relatorio> report, std::set<QString> resposta, Bare& bare,
                    const char* sql, std::function<Resposta(Consulta&, const QString&)> puro)
{
    report->qryDados.Prepare();
    auto consulta = std::make_shared<Consulta>(bare, sql);
    Comparacao c;
    c.nome = nome;
    c.nosso = [report](const QString& arquivo) { report->ExportToPdf(arquivo); };
    c.respostaNossa = [report, resposta] { return RespostaDoDocumento(report->Document(), resposta); };
    c.puro = [consulta, puro](const QString& arquivo) { return puro(*consulta, arquivo); };
    return c;
}

// For a report whose statement its dialog opens, not the report itself: ours opens it again each round.
template <class Relatorio>
Comparacao ReabrindoCadaRodada(Comparacao c, std::shared_ptr<Relatorio> report)
{
    c.nosso = [report](const QString& arquivo) {
        report->qryDados.Close();
        report->qryDados.Open();
        report->ExportToPdf(arquivo);
    };
    return c;
}

// Runs the comparisons whose name holds `filtro` in `rodadas` alternating rounds each, writing the
// PDFs into `pasta`; prints each one's answers, pages and spread as it ends and every ratio last.
// Answers how many failed.
inline int CompararTodos(std::vector<Comparacao>& comparacoes, int rodadas, const std::string& filtro,
                         const QDir& pasta)
{
    int falhas = 0;
    std::vector<std::pair<std::string, Sides>> resultados;
    const QString nosso = pasta.filePath(QStringLiteral("nosso.pdf"));
    const QString puro = pasta.filePath(QStringLiteral("puro.pdf"));
    for (Comparacao& c : comparacoes) {
        if (c.nome.find(filtro) == std::string::npos)
            continue;
        Resposta respostaNossa, respostaPura;
        Sides sides;
        try {
            sides = Alternate(
                rodadas, [&] { c.nosso(nosso); }, [&] { respostaPura = c.puro(puro); },
                [&](bool ours) {
                    if (!ours)
                        return;
                    respostaNossa = c.respostaNossa();
                    Connection().IBTransaction1->Commit();
                });
        } catch (const Firebird::FbException& e) {
            std::fprintf(stderr, "%s: %s\n", c.nome.c_str(), FbErrorText(e).c_str());
            ++falhas;
            continue;
        }
        if (!ConferirRespostas(c.nome, respostaNossa, respostaPura) || QFile(nosso).size() == 0
            || QFile(puro).size() == 0)
            ++falhas;
        std::printf("%s: ours %d pages %lld KB, bare %d pages %lld KB\n", c.nome.c_str(), respostaNossa.Paginas,
                    static_cast<long long>(QFile(nosso).size() / 1024), respostaPura.Paginas,
                    static_cast<long long>(QFile(puro).size() / 1024));
        PrintSpread(c.nome, sides);
        std::fflush(stdout);
        resultados.emplace_back(c.nome, sides);
    }
    for (const auto& [nome, sides] : resultados)
        PrintRatio(nome, sides);
    return falhas;
}

}  // namespace bench
