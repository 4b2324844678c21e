/*
 * Maps a record navigator button to its SVG picture in the program's resources and keeps each icon
 * once loaded. fileName gives the picture's base name for a button, and icon builds the resource
 * path from it and caches the result by button number.
 */
#include "NavigatorIcons.h"

#include "RecordNavigator.h"

#include <QHash>
#include <QString>

namespace NavigatorIcons {

namespace {

// The picture's file name in resources/images/navigator; empty for none.
const char* fileName(int button) {
    switch (button) {
    case RecordNavigator::First:
        return "first";
    case RecordNavigator::PriorPage:
        return "prior-page";
    case RecordNavigator::Prior:
        return "prior";
    case RecordNavigator::Next:
        return "next";
    case RecordNavigator::NextPage:
        return "next-page";
    case RecordNavigator::Last:
        return "last";
    case RecordNavigator::Insert:
        return "insert";
    case RecordNavigator::Delete:
        return "delete";
    case RecordNavigator::Edit:
        return "edit";
    case RecordNavigator::Post:
        return "post";
    case RecordNavigator::Cancel:
        return "cancel";
    case RecordNavigator::Refresh:
        return "refresh";
    case RecordNavigator::SetBookmark:
        return "set-bookmark";
    case RecordNavigator::GotoBookmark:
        return "goto-bookmark";
    case RecordNavigator::Filter:
        return "filter";
    case RecordNavigator::RecordView:
        return "record-view";
    case RecordNavigator::Locate:
        return "locate";
    case RecordNavigator::Search:
        return "search";
    default:
        // Any other number gets no picture.
        return "";
    }
}

} // namespace

QIcon icon(int button) {
    // Loaded once per program run; every navigator shares them.
    static QHash<int, QIcon> cache;
    auto it = cache.find(button);
    // A button without a picture is cached too, as a null icon, so the lookup is done once per
    // button.
    if (it == cache.end()) {
        const QLatin1String name(fileName(button));
        // The base name is placed into the resource path, so First loads
        // :/images/navigator/first.svg.
        it = cache.insert(
            button, name.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/images/navigator/%1.svg").arg(name)));
    }
    return it.value();
}

} // namespace NavigatorIcons
