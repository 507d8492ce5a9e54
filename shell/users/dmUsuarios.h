#pragma once

#include <QStringList>
#include <functional>

#include "core/bizobj/Pessoas.h"
#include "core/permissions/Permissoes.h"
#include "platform/data/DataLink.h"
#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"

// The program's users: rows of USUARIOS whose TIPO is "U" (the groups, TIPO "G", are only read).
// Positioned on a user, it holds that user's permission list.
class TCustomUsuarios : public TPessoas {
    Q_OBJECT
public:
    explicit TCustomUsuarios(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                             TIBTransaction* transaction = nullptr);
    ~TCustomUsuarios() override;

    void qryDadosAfterOpen(TDataSet& dataSet) override;

    QVariant GetCodigo() override;
    QString GetNome() override;
    void SetCodigo(const QVariant& value) override;
    void SetNome(const QString& value) override;

    // Reopens the module on the rows named so (upper case), groups and every company included.
    bool FindByNome(const QString& nome);
    // Stores the scrambled form of the password (at most kTamanhoSenha characters are kept).
    void SetSenha(const QString& senha);
    // Scrambles the typed text and compares it with the stored form in constant time.
    bool CheckSenha(const QString& senha);
    bool GetLSupervisor();
    bool GetLSupervisorDeCx();
    bool GetInativo();
    bool GetLVendedor();
    // "U" user, "G" group.
    QString GetTipoUsuario();
    bool IsGrupo() { return GetTipoUsuario() == QStringLiteral("G"); }

    // Rebuilds the permission list of the current row (user rights OR-ed with its groups' rights).
    void LoadPermissoes();
    TPermissoes& Permissoes() { return permissoes_; }
    // After the permissions were loaded.
    std::function<void(TCustomUsuarios&)> OnPermissoesLoaded;

    // The stored password holds this many characters.
    static constexpr int kTamanhoSenha = 10;

    TIBQuery qryGrupos;
    TIBUpdateSQL updGrupos;

protected:
    // The new-row hook of descendants, after the common defaults.
    virtual void NewRecord() {}
    void qryDadosAfterPost(TDataSet& dataSet) override;

    bool loadPermissoes_ = true;

private:
    void qryDadosNewRecord(TDataSet& dataSet);
    void qryDadosBeforePost(TDataSet& dataSet);
    void qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action);
    void LogAlteracaoSenha();
    int NextCodigo();

    TPermissoes permissoes_;
    TDataSource dsDados;
    QString senhaAnterior_;
};

// The users of the current company.
class TUsuarios : public TCustomUsuarios {
    Q_OBJECT
public:
    using TCustomUsuarios::TCustomUsuarios;

    bool OpenByKey(const QVariant& key) override;
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;

    void SetLoadPermissoes(bool on) { loadPermissoes_ = on; }
    // True when a user (not a group) has exactly that name.
    static bool ExistsNome(const QVariant& nome, TIBDatabase* database = nullptr,
                           TIBTransaction* transaction = nullptr);

protected:
    void NewRecord() override;
};

// Flags of ListSupervisores.
enum TTipoSupervisor { tsSupervisor = 1, tsSupervisorDeCaixa = 2 };
// Fills the list with the names of the active users of the current company who are supervisors
// (flag 1), cash-register supervisors (flag 2) or either (3).
void ListSupervisores(QStringList& lista, int flags);

// The logged-on user, made empty at start-up and positioned by the logon.
TUsuarios& Usuarios();
bool UsuariosAssigned();
// Makes the given module the global one and points the core's user-code hook at it.
void SetGlobalUsuarios(std::unique_ptr<TUsuarios> usuarios);
void FreeGlobalUsuarios();
