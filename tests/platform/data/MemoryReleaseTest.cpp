#include "DataFixture.h"
#include "ResidentMemory.h"

#include <memory>
#include <vector>

#include "platform/data/IBQuery.h"

using MemoryReleaseTest = DataFixture;

// A result of a million rows' size read to its end and closed leaves little behind: its chunks beyond
// the few the pool keeps and the heap its bookkeeping grew go back to the system, at the first close
// as at the second, even when the program took other memory after the rows (a block above them keeps
// the heap from shrinking at its end). The rows come from the engine's own loop, so no table page
// enters its cache meanwhile.
TEST_F(MemoryReleaseTest, AClosedResultOfManyRowsGivesItsMemoryBack)
{
    constexpr long long kMb = 1024 * 1024;
    tr->StartTransaction();
    TIBQuery query(db.get(), tr.get());
    query.SetSQL(QStringLiteral(
        "execute block returns (ID integer, NOME varchar(100), VALOR double precision) as begin"
        "  ID = 0;"
        "  while (ID < 600000) do begin"
        "    ID = ID + 1; NOME = 'PRODUTO ' || ID || ' DE NOME COMPRIDO ' || lpad('', 50, 'X'); VALOR = ID / 3.0;"
        "    suspend;"
        "  end "
        "end"));
    const long long before = ResidentBytes();
    std::vector<std::unique_ptr<char[]>> taken;
    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE(open);
        query.Open();
        query.FetchAll();
        ASSERT_EQ(query.RecordCount(), 600000);
        ASSERT_GT(query.HeldBytes(), 64 * kMb);
        taken.push_back(std::make_unique<char[]>(64));
        const long long holding = ResidentBytes();
        query.Close();
        const long long closed = ResidentBytes();
        EXPECT_LT(closed - before, 10 * kMb)
            << "resident " << before / kMb << " MB before, " << holding / kMb << " MB with the rows, " << closed / kMb
            << " MB after closing";
    }
    tr->Commit();
}
