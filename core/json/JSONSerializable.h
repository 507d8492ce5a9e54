#pragma once

#include <QJsonObject>
#include <memory>

// An object that writes its fields into a JSON object and reads them back.
class IJSONSerializable {
public:
    virtual ~IJSONSerializable() = default;
    virtual void ToJSON(QJsonObject& json) const = 0;
    virtual void FromJSON(const QJsonObject& json) = 0;
};

using IJSONSerializablePtr = std::shared_ptr<IJSONSerializable>;

// Base of the serialisable classes: writes and reads nothing of its own.
class TJSONSerializable : public virtual IJSONSerializable {
public:
    void ToJSON(QJsonObject&) const override {}
    void FromJSON(const QJsonObject&) override {}

    // Makes a T and lets it read itself from the object.
    template <class T>
    static std::shared_ptr<T> CreateFromJSON(const QJsonObject& json)
    {
        auto object = std::make_shared<T>();
        object->FromJSON(json);
        return object;
    }
};
