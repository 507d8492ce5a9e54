#pragma once

#include <QString>

// What the return checker needs from its driver: the printer's status through the maker's library,
// the maker's last error, and the driver's own state around the retry question.
class IFonteStatus {
public:
    virtual ~IFonteStatus() = default;
    // ACK, ST1, ST2 and, when estendido, ST3, as the library writes them (they arrive at 0); the
    // return code of the status entry is not examined.
    virtual void LerStatus(bool estendido, int& ack, int& st1, int& st2, int& st3) = 0;
    // The library's last error: its code and its text up to the first NUL (makers with the query only).
    virtual void LerUltimoErro(int& codigo, QString& texto) = 0;
    virtual bool PerguntarRepetir() const = 0;
    virtual bool ModoTEF() const = 0;
    // Leaves the TEF mode through the driver's IECF operation.
    virtual void SairModoTEF() = 0;
};
