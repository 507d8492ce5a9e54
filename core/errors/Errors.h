#pragma once

#include "platform/rtl/Exception.h"

// The program's own errors. Each carries a finished Portuguese sentence that the application's
// handler shows unchanged; code catches them by class.
OFICINEX_DECLARE_EXCEPTION(EAplicacaoLocalError, Exception);
OFICINEX_DECLARE_EXCEPTION(EValidationError, EAplicacaoLocalError);
OFICINEX_DECLARE_EXCEPTION(ESecurityError, EAplicacaoLocalError);
OFICINEX_DECLARE_EXCEPTION(EOperationError, EAplicacaoLocalError);
OFICINEX_DECLARE_EXCEPTION(EOperacaoInvalida, EAplicacaoLocalError);
OFICINEX_DECLARE_EXCEPTION(EArgumentoInvalido, EAplicacaoLocalError);
// A caller broke a precondition of a module (a Null key, a zero quantity).
OFICINEX_DECLARE_EXCEPTION(EAssertionFailed, Exception);

class ERecNotFoundError : public EAplicacaoLocalError {
public:
    using EAplicacaoLocalError::EAplicacaoLocalError;
    // "Forma de Pagamento não cadastrado(a) (07)"
    ERecNotFoundError(const QString& what, const QString& key);
    const char* ClassName() const noexcept override { return "ERecNotFoundError"; }
};

// A second root kept beside the tree for the family's other programs; nothing here raises it.
OFICINEX_DECLARE_EXCEPTION(EVDApplicationError, Exception);
OFICINEX_DECLARE_EXCEPTION(EVDDatabaseError, EVDApplicationError);
