/*
 * Raises standard library exceptions and wraps each in an EUnexpectedError, then checks the two
 * texts it carries: Message for the clerk and Technical for the log. Memory shortage has a message
 * of its own; the other cases share the general one.
 */
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/rtl/Exception.h"

// An error of the standard library reaches the clerk in Portuguese; its own English text is kept
// for the log.
TEST(UnexpectedError, TheClerkReadsPortugueseAndTheLogKeepsTheTechnicalText)
{
    // An empty `technical` means that the library's wording is not fixed here, as for vector::at;
    // that text is then compared only with what().
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString message;
        QString technical;
    };
    const QString unexpected = QStringLiteral("Ocorreu um erro inesperado: a operação não foi concluída.");
    const std::vector<Case> cases = {
        {"runtime error", [] { throw std::runtime_error("connection reset by peer"); }, unexpected,
         QStringLiteral("connection reset by peer")},
        {"index out of range", [] { std::vector<int>().at(3); }, unexpected, QString()},
        {"no memory", [] { throw std::bad_alloc(); },
         QStringLiteral("Memória insuficiente: a operação não foi concluída."), QStringLiteral("std::bad_alloc")},
    };
    for (const Case& c : cases) {
        // Names the case in each failure, since the checks below are the same for all of them.
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            ADD_FAILURE() << "nothing raised";
        } catch (const std::exception& e) {
            // Built from the base class reference, so the kind of error has to be found from the
            // object's real type.
            const EUnexpectedError error(e);
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_EQ(error.Technical(), QString::fromLocal8Bit(e.what()));
            if (!c.technical.isEmpty())
                EXPECT_EQ(error.Technical(), c.technical);
            EXPECT_STREQ(error.ClassName(), "EUnexpectedError");
        }
    }
}
