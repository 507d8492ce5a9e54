/*
 * Checks the view that Subset gives over a parent configuration: text written through the view
 * lands in the parent as prefix, dot and key, and reading through it strips the prefix again. The
 * tests work through the view and then compare both sides, so each step depends on the keys left
 * by the one before. Variants are the exception, as they stay in the view that received them.
 */
#include <QBuffer>
#include <gtest/gtest.h>

#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"

namespace {

TEST(SubsetConfiguration, KeysLiveInTheParentUnderThePrefix)
{
    auto parent = TConfiguration::Create();
    parent->SetString("outro", "1");
    auto server = parent->Subset("server");
    server->SetString("port", "80");
    server->SetBoolean("ativo", true);

    EXPECT_EQ(parent->GetText(), "outro=1\r\nserver.port=80\r\nserver.ativo=True\r\n");
    EXPECT_EQ(server->GetText(), "port=80\r\nativo=True\r\n");
    EXPECT_EQ(server->GetName(0), "port");
    // An index past the last key gives an empty name instead of raising.
    EXPECT_EQ(server->GetName(5), "");
    EXPECT_EQ(server->Count(), 2);
    // Lookup ignores case, so PORT finds port.
    EXPECT_EQ(server->GetInteger("PORT"), 80);
    EXPECT_TRUE(server->Contains("ativo"));
    EXPECT_FALSE(server->Contains("outro"));

    server->Remove("ativo");
    EXPECT_FALSE(parent->Contains("server.ativo"));
    // Only keys under the prefix go; outro stays in the parent.
    server->Clear();
    EXPECT_EQ(parent->GetText(), "outro=1\r\n");
}

TEST(SubsetConfiguration, PrefixesNestAndAnEmptyPrefixReadsDotKey)
{
    auto parent = TConfiguration::Create();
    parent->SetString("a.b.x", "1");
    // An empty prefix still adds the dot, so k is looked up as ".k".
    parent->SetString(".k", "2");
    EXPECT_EQ(parent->Subset("a")->Subset("b")->GetString("x"), "1");
    EXPECT_EQ(parent->Subset("")->GetString("k"), "2");
}

TEST(SubsetConfiguration, CountIsCaseExactButGetNameIsNot)
{
    auto parent = TConfiguration::Create();
    parent->SetString("Server.x", "1");
    auto server = parent->Subset("server");
    // Count compares the prefix with case and misses "Server.x", while GetName finds it. Clear
    // leaves the key too.
    EXPECT_EQ(server->Count(), 0);
    EXPECT_EQ(server->GetName(0), "x");
    server->Clear();
    EXPECT_TRUE(parent->Contains("Server.x"));
}

TEST(SubsetConfiguration, LoadingMergesIntoTheParent)
{
    auto parent = TConfiguration::Create();
    parent->SetString("server.host", "localhost");
    parent->SetString("fora", "1");
    auto server = parent->Subset("server");

    QBuffer buffer;
    // The blank line between the pairs must not become a key.
    buffer.setData("port=3050\r\n\r\nuser=sysdba\r\n");
    buffer.open(QIODevice::ReadOnly);
    server->LoadFromStream(buffer);
    server->SetDelimitedText("path=/dados/base.fdb;timeout=5");

    EXPECT_EQ(parent->GetText(),
              "server.host=localhost\r\nfora=1\r\nserver.port=3050\r\nserver.user=sysdba\r\n"
              "server.path=/dados/base.fdb\r\nserver.timeout=5\r\n");

    auto source = TBundle::Create();
    source->SetString("port", "3051");
    // Assign overwrites port and keeps host, which the source lacks.
    server->Assign(*source);
    EXPECT_EQ(parent->GetString("server.port"), "3051");
    EXPECT_EQ(parent->GetString("server.host"), "localhost");

    auto copy = server->Clone();
    EXPECT_EQ(copy->GetString("port"), "3051");
    EXPECT_FALSE(copy->Contains("fora"));
}

TEST(SubsetConfiguration, VariantsStayInTheSubset)
{
    auto parent = TConfiguration::Create();
    auto server = parent->Subset("server");
    server->SetVariant("v", 7);
    EXPECT_EQ(server->GetVariant("v").toInt(), 7);
    EXPECT_FALSE(parent->Contains("server.v"));
    // A second view with the same prefix does not share the first one's variants.
    EXPECT_TRUE(VarIsNull(parent->Subset("server")->GetVariant("v")));
}

TEST(SubsetConfiguration, ChildKeyOutsideTheSubsetIsRefused)
{
    TSubsetConfiguration server(TConfiguration::Create(), "server");
    EXPECT_EQ(server.ChildKey("SERVER.port"), "port");
    // The bare prefix is accepted and gives an empty key.
    EXPECT_EQ(server.ChildKey("server"), "");
    try {
        server.ChildKey("client.port");
        FAIL() << "no error";
    } catch (const EArgumentoInvalido& e) {
        EXPECT_EQ(e.Message(), "The parent key \"client.port\" is not in the subset");
    }
}

}  // namespace
