#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/data/ChunkPool.h"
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

// Values fill a block to its last byte, and one byte more starts the next block: each value lies
// whole in one block (its last byte is where its first byte's block puts it; a value larger than a
// chunk has memory of its own) and reads back.
TEST(TextArenaBlocks, EveryValueLiesWholeInOneBlock)
{
    const struct {
        const char* nome;
        std::vector<size_t> sizes;
    } casos[] = {
        {"the first block filled exactly", {100, 100, 56, 1, 7}},
        {"one byte more than the room left", {100, 100, 57, 1}},
        {"the second block filled exactly", {256, 300, 212, 5}},
        {"a value as large as a block", {10, 512, 3}},
        {"short values over many blocks", std::vector<size_t>(40000, 7)},
        {"a value larger than a chunk among short ones", {5, 200000, 9, 1 << 20, 11, 13}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TTextArena arena;
        std::vector<std::pair<quint32, std::string>> values;
        for (size_t i = 0; i < caso.sizes.size(); ++i) {
            const std::string value(caso.sizes[i], static_cast<char>('A' + i % 26));
            const quint32 offset = arena.Add(value.data(), value.size());
            const quint32 last = offset + static_cast<quint32>(value.size() - 1);
            if (value.size() <= TChunkPool::kChunkBytes)
                EXPECT_EQ(arena.At(offset) + (value.size() - 1), arena.At(last)) << "valor " << i;
            values.emplace_back(offset, value);
        }
        for (const auto& [offset, value] : values)
            ASSERT_EQ(std::string(arena.At(offset), value.size()), value);
    }
}

}  // namespace
