#pragma once

#include <QString>
#include <optional>

class TIBDatabase;
class TIBTransaction;

// The name of a client of the current company, or nothing when the code is no client of it.
// The vehicle screens read only this of the client register.
std::optional<QString> NomeClienteDaEmpresa(int codigo, TIBDatabase* database = nullptr,
                                            TIBTransaction* transaction = nullptr);
