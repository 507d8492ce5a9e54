#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QIODevice;

// Named values kept as "name=value" texts: settings, dialog options, the row chosen in a search.
// Names are compared without regard to case. Every operation is thread-safe.
class IBundle {
public:
    virtual ~IBundle() = default;

    // Without a default, an absent key or a text of the wrong form raises EConvertError.
    virtual int GetInteger(const QString& key) const = 0;
    virtual int GetInteger(const QString& key, int defaultValue) const = 0;
    virtual double GetFloat(const QString& key) const = 0;
    virtual double GetFloat(const QString& key, double defaultValue) const = 0;
    virtual bool GetBoolean(const QString& key) const = 0;
    virtual bool GetBoolean(const QString& key, bool defaultValue) const = 0;
    // The trimmed value; empty (or the default) when the key is absent.
    virtual QString GetString(const QString& key) const = 0;
    virtual QString GetString(const QString& key, const QString& defaultValue) const = 0;
    // Null when the key is absent or its value is empty.
    virtual QVariant GetVariant(const QString& key) const = 0;

    int ReadInteger(const QString& key, int defaultValue) const { return GetInteger(key, defaultValue); }
    double ReadFloat(const QString& key, double defaultValue) const { return GetFloat(key, defaultValue); }
    QString ReadString(const QString& key, const QString& defaultValue) const { return GetString(key, defaultValue); }

    virtual void SetInteger(const QString& key, int value) = 0;
    virtual void SetFloat(const QString& key, double value) = 0;
    virtual void SetBoolean(const QString& key, bool value) = 0;
    virtual void SetString(const QString& key, const QString& value) = 0;
    virtual void SetVariant(const QString& key, const QVariant& value) = 0;

    virtual void Remove(const QString& key) = 0;
    virtual void Clear() = 0;

    // Loading replaces every entry; saving writes each entry as a line ended by CR LF.
    virtual void LoadFromFile(const QString& fileName) = 0;
    virtual void LoadFromStream(QIODevice& stream) = 0;
    virtual void SaveToFile(const QString& fileName) const = 0;
    virtual void SaveToStream(QIODevice& stream) const = 0;

    // Merges "name=value" items separated by ';' (a value holding ';' goes inside double quotes).
    virtual void SetDelimitedText(const QString& text) = 0;
    virtual QString GetText() const = 0;

    virtual int Count() const = 0;
    virtual bool Contains(const QString& key) const = 0;
    virtual QString GetName(int index) const = 0;

    // Assign replaces every entry by the source's; AssignText merges the source's entries in.
    virtual void Assign(const IBundle& source) = 0;
    virtual void AssignText(const IBundle& source) = 0;
};

// The XML form: a root element named after the class, one child element per entry.
class IBundleXML {
public:
    virtual ~IBundleXML() = default;
    virtual void SaveToXML(QString& document) const = 0;
    virtual void LoadFromXML(const QString& document) = 0;
};

class ICloneable {
public:
    virtual ~ICloneable() = default;
    // An independent plain bundle with the same entries.
    virtual std::shared_ptr<IBundle> Clone() const = 0;
};

class IConfiguration : public virtual IBundle, public virtual ICloneable {
public:
    // A view whose keys are read and written as prefix + "." + key in this configuration.
    virtual std::shared_ptr<IConfiguration> Subset(const QString& prefix) = 0;
};

using IBundlePtr = std::shared_ptr<IBundle>;
using IConfigurationPtr = std::shared_ptr<IConfiguration>;
