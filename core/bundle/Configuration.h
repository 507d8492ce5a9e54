#pragma once

#include "core/bundle/Bundle.h"

// A bundle that hands out subset views.
class TConfiguration : public TBundle, public virtual IConfiguration {
public:
    static std::shared_ptr<TConfiguration> Create();

    std::shared_ptr<IConfiguration> Subset(const QString& prefix) override;
    QString ClassName() const override { return QStringLiteral("TConfiguration"); }
};

// A view on a parent configuration: the key k is the parent's key prefix + "." + k.
// Variants set through a subset stay in the subset itself and are read back only through it.
class TSubsetConfiguration : public TConfiguration {
public:
    TSubsetConfiguration(std::shared_ptr<IConfiguration> parent, const QString& prefix);

    QString ParentKey(const QString& key) const;
    // Raises EArgumentoInvalido when the parent key lies outside the subset.
    QString ChildKey(const QString& parentKey) const;

    int GetInteger(const QString& key) const override;
    int GetInteger(const QString& key, int defaultValue) const override;
    double GetFloat(const QString& key) const override;
    double GetFloat(const QString& key, double defaultValue) const override;
    bool GetBoolean(const QString& key) const override;
    bool GetBoolean(const QString& key, bool defaultValue) const override;
    QString GetString(const QString& key) const override;
    QString GetString(const QString& key, const QString& defaultValue) const override;

    void SetInteger(const QString& key, int value) override;
    void SetFloat(const QString& key, double value) override;
    void SetBoolean(const QString& key, bool value) override;
    void SetString(const QString& key, const QString& value) override;

    void Remove(const QString& key) override;
    void Clear() override;

    // Loading merges into the parent under the prefix; saving writes the keys without it.
    void LoadFromFile(const QString& fileName) override;
    void LoadFromStream(QIODevice& stream) override;
    void SaveToFile(const QString& fileName) const override;
    void SaveToStream(QIODevice& stream) const override;

    void SetDelimitedText(const QString& text) override;
    QString GetText() const override;

    int Count() const override;
    bool Contains(const QString& key) const override;
    QString GetName(int index) const override;

    QString ClassName() const override { return QStringLiteral("TSubsetConfiguration"); }

private:
    // The parent's entries, read at once under the parent's lock.
    TkwStringList ParentEntries() const;
    bool StartsWithPrefixAndDot(const QString& parentKey, Qt::CaseSensitivity cs) const;
    void SetLines(const TkwStringList& lines);

    std::shared_ptr<IConfiguration> parent_;
    QString prefix_;
    QChar delimiter_ = u'.';
};
