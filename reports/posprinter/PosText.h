#pragma once

#include <QString>
#include <vector>

// A receipt text as markup and data. Markup carries the printer tags ("<n>", "<gui>"...); data
// (a client's name, an item's description) is printed as it is written, so a "<gui>" typed into a
// record never cuts the paper. Made from a plain string, the whole text is markup.
class TPosText {
public:
    struct Segment {
        QString Text;
        bool Data = false;
    };

    TPosText() = default;
    TPosText(const QString& markup) { Markup(markup); }
    TPosText(const char* markup) { Markup(QString::fromUtf8(markup)); }

    TPosText& Markup(const QString& text);
    TPosText& Data(const QString& text);
    TPosText& Append(const TPosText& other);

    const std::vector<Segment>& Segments() const { return segments_; }
    // The characters of every segment, in order.
    QString Joined() const;

private:
    std::vector<Segment> segments_;
};
