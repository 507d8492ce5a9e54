/*
 * Checks the layering of the source tree by reading its text, without compiling anything.
 * Modules() collects each module with the dependencies its CMake call names, and
 * IncludeViolations() then judges the includes of each module's files by the first two parts of
 * their path. Both add to one list, so faults in the modules come before faults in the includes.
 * An empty list means that no rule was found broken.
 */
#include "tests/app/includes/IncludeRules.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace {

// deps holds the names as written in the CMake call, including libraries from outside the tree
// such as Qt6::Widgets.
struct Module {
    QString folder;  // "core/text"
    QString target;  // "core_text"
    QStringList deps;
};

// A file that cannot be opened reads as empty, so a folder without a CMakeLists.txt simply counts
// as no module.
QString ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The modules: every <folder>/<folder>/CMakeLists.txt that calls oficinex_module.
QList<Module> Modules(const QDir& root, QStringList& violations)
{
    // The second group runs up to the first closing parenthesis and crosses line breaks, so a list
    // of dependencies may span several lines.
    static const QRegularExpression call(QStringLiteral(R"(oficinex_module\(\s*([A-Za-z0-9_]+)([^)]*)\))"));
    static const QRegularExpression word(QStringLiteral(R"([A-Za-z0-9_:]+)"));
    QList<Module> modules;
    const QStringList areas = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& area : areas) {
        if (area.startsWith(u'.'))
            continue;
        const QDir areaDir(root.filePath(area));
        for (const QString& name : areaDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString folder = area + u'/' + name;
            const QString list = ReadAll(root.filePath(folder + QStringLiteral("/CMakeLists.txt")));
            if (!list.contains(QStringLiteral("oficinex_module(")))
                continue;
            const QRegularExpressionMatch match = call.match(list);
            // The call is there but its first argument is no plain name, as in
            // oficinex_module(${NAME}). This is reported, since skipping it would leave the
            // folder's includes unchecked without a word.
            if (!match.hasMatch()) {
                violations << folder + QStringLiteral("/CMakeLists.txt: the module's library cannot be read");
                continue;
            }
            // The program's own modules (app/) stand on top of every area.
            if (!kAreas.contains(area) && area != QLatin1String("app")) {
                violations << folder + QStringLiteral("/CMakeLists.txt: module in \"%1\", which is no known area").arg(area);
                continue;
            }
            Module module{folder, match.captured(1), {}};
            auto words = word.globalMatch(match.captured(2));
            while (words.hasNext()) {
                const QString dep = words.next().captured(0);
                if (dep != QLatin1String("DEPS"))
                    module.deps << dep;
            }
            modules << module;
        }
    }
    return modules;
}

}  // namespace

QStringList IncludeViolations(const QString& rootPath)
{
    const QDir root(rootPath);
    QStringList violations;
    const QList<Module> modules = Modules(root, violations);
    QHash<QString, QString> folderOfTarget;
    QSet<QString> folders;
    for (const Module& module : modules) {
        folderOfTarget.insert(module.target, module.folder);
        folders.insert(module.folder);
    }

    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"));
    for (const Module& module : modules) {
        const QString area = module.folder.section(u'/', 0, 0);
        // The position in kAreas is the height: core is 1 and shell is 4, so core including shell
        // runs upward. An app module gets 9, one above the last area.
        const qsizetype rank = area == QLatin1String("app") ? kAreas.size() : kAreas.indexOf(area);
        QSet<QString> named;
        // Names that match no module of the tree, such as Qt's libraries, drop out here.
        for (const QString& dep : module.deps)
            if (folderOfTarget.contains(dep))
                named.insert(folderOfTarget.value(dep));

        const QDir dir(root.filePath(module.folder));
        // Only files directly in the module's folder are listed; subfolders are not entered.
        const QStringList files =
            dir.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDir::Name);
        for (const QString& fileName : files) {
            const QString file = module.folder + u'/' + fileName;
            QString text = ReadAll(root.filePath(file));
            QTextStream lines(&text);
            int lineNumber = 0;
            while (!lines.atEnd()) {
                const QString line = lines.readLine();
                ++lineNumber;
                const QRegularExpressionMatch match = include.match(line);
                if (!match.hasMatch())
                    continue;
                const QString path = match.captured(1);
                const QString first = path.section(u'/', 0, 0);
                const QString where = file + u':' + QString::number(lineNumber) + QStringLiteral(": ");
                // One app module may include another, subject to the check of names below. Paths
                // into bench or tests are refused for each module.
                if (kTopFolders.contains(first) && !(first == area && first == QLatin1String("app"))) {
                    violations << where + QStringLiteral("\"%1\" runs upward (%2 is on top of every area)").arg(path, first);
                    continue;
                }
                if ((!kAreas.contains(first) && first != area) || !path.contains(u'/'))
                    continue;  // a library's header, or a file of the same folder
                const QString target = path.section(u'/', 0, 1);
                // An include that runs upward is reported once, without also asking whether the
                // library names it. Modules of the same area skip this test and go on to the check
                // of names.
                if (first != area && kAreas.indexOf(first) > rank) {
                    violations << where + QStringLiteral("\"%1\" runs upward (%2 is above %3)").arg(path, first, area);
                } else if (target != module.folder && !named.contains(target)) {
                    violations << where + (folders.contains(target)
                                               ? QStringLiteral("\"%1\" reaches %2, which the library %3 does not name")
                                                     .arg(path, target, module.target)
                                               : QStringLiteral("\"%1\" reaches %2, which is no module").arg(path, target));
                }
            }
        }
    }
    return violations;
}
