#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/data/TextArena.h"

namespace {

// Many columns cleared and filled again in turn (a look-up after a look-up) reuse the memory they
// gave back: each still holds only its own values, whether the reuse happens in one thread or in
// threads that end between look-ups.
TEST(TextArenaReuse, ColumnsClearedAndFilledAgainKeepTheirOwnValues)
{
    const auto lookUps = [](int columns, int rounds) {
        std::vector<TTextArena> arenas(static_cast<size_t>(columns));
        for (int round = 0; round < rounds; ++round) {
            std::vector<quint32> offsets;
            for (int c = 0; c < columns; ++c) {
                TTextArena& arena = arenas[static_cast<size_t>(c)];
                arena.Clear();
                EXPECT_EQ(arena.Capacity(), 0u);
                const std::string value = "COLUNA " + std::to_string(c) + " RODADA " + std::to_string(round);
                offsets.push_back(arena.Add(value.data(), value.size()));
            }
            for (int c = 0; c < columns; ++c) {
                const std::string value = "COLUNA " + std::to_string(c) + " RODADA " + std::to_string(round);
                EXPECT_EQ(std::string(arenas[static_cast<size_t>(c)].At(offsets[static_cast<size_t>(c)]), value.size()),
                          value);
            }
        }
    };
    const struct {
        int columns, rounds, threads;  // threads 0: this one
    } cases[] = {{1, 3, 0}, {12, 5, 0}, {50, 3, 0}, {12, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " colunas, " + std::to_string(c.threads) + " threads");
        if (c.threads == 0) {
            lookUps(c.columns, c.rounds);
            continue;
        }
        for (int t = 0; t < c.threads; ++t) {
            std::thread worker(lookUps, c.columns, c.rounds);
            worker.join();
        }
    }
}

}  // namespace
