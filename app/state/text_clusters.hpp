#pragma once
// `TextClusters` in QML (module "Kelvo"): how many characters a user sees in a text. A limit
// on what a field may hold counts these, not UTF-16 units: "e" with a combining accent is one
// character, and so is a symbol outside the basic plane.

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace kelvo {

// The number of extended grapheme clusters in `text`.
int grapheme_count(const QString& text);

class TextClusters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TextClusters(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE int count(const QString& text) const { return grapheme_count(text); }
};

} // namespace kelvo
