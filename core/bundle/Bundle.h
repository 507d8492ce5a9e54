#pragma once

#include <memory>
#include <mutex>

#include "core/bundle/IBundle.h"
#include "core/bundle/kwStringList.h"

// The plain bundle. Every operation holds the bundle's own lock, which the same thread may take
// again; no operation holds the locks of two bundles at once.
// Values: integers in decimal, floats in the shop's form ("1,5"), booleans "True"/"False",
// Variants as the Base64 of their binary form (core/bundle/VarSerialization.h).
class TBundle : public virtual IBundle,
                public IBundleXML,
                public virtual ICloneable,
                public std::enable_shared_from_this<TBundle> {
public:
    TBundle();
    ~TBundle() override;

    static std::shared_ptr<TBundle> Create();

    int GetInteger(const QString& key) const override;
    int GetInteger(const QString& key, int defaultValue) const override;
    double GetFloat(const QString& key) const override;
    double GetFloat(const QString& key, double defaultValue) const override;
    bool GetBoolean(const QString& key) const override;
    bool GetBoolean(const QString& key, bool defaultValue) const override;
    QString GetString(const QString& key) const override;
    QString GetString(const QString& key, const QString& defaultValue) const override;
    QVariant GetVariant(const QString& key) const override;

    void SetInteger(const QString& key, int value) override;
    void SetFloat(const QString& key, double value) override;
    void SetBoolean(const QString& key, bool value) override;
    void SetString(const QString& key, const QString& value) override;
    void SetVariant(const QString& key, const QVariant& value) override;

    void Remove(const QString& key) override;
    void Clear() override;

    void LoadFromFile(const QString& fileName) override;
    void LoadFromStream(QIODevice& stream) override;
    void SaveToFile(const QString& fileName) const override;
    void SaveToStream(QIODevice& stream) const override;

    void SetDelimitedText(const QString& text) override;
    QString GetText() const override;

    int Count() const override;
    bool Contains(const QString& key) const override;
    QString GetName(int index) const override;

    void Assign(const IBundle& source) override;
    void AssignText(const IBundle& source) override;

    void SaveToXML(QString& document) const override;
    void LoadFromXML(const QString& document) override;

    std::shared_ptr<IBundle> Clone() const override;

    // Root element of the XML form.
    virtual QString ClassName() const { return QStringLiteral("TBundle"); }

protected:
    // The raw text of a key, or nullopt-like: found is false when the key is absent.
    QString RawValue(const QString& key, bool& found) const;

    mutable std::recursive_mutex lock_;
    TkwStringList list_;
};

// Shared by the bundle and its subset view: file bytes to text and back.
QString DecodeBundleText(const QByteArray& bytes);
QByteArray ReadBundleFile(const QString& fileName);
void WriteBundleFile(const QString& fileName, const QString& text);
