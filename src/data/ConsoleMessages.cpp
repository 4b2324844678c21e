/*
 * Console form of the message service: each message goes to stderr as "[caption] text", every
 * question counts as answered No and every choice as none taken (-1), with no input read.
 */
#include "Messages.h"

#include <cstdio>

namespace {
void print(const QString& caption, const QString& text) {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
}
} // namespace

void ConsoleMessages::showMessage(const QString& text, const QString& caption, MessageIcon) {
    print(caption, text);
}

bool ConsoleMessages::askQuestion(const QString& text, const QString& caption, MessageIcon) {
    print(caption, text + QStringLiteral(" (否)"));
    return false;
}

int ConsoleMessages::chooseOption(const QString& text, const QStringList&, const QString& caption) {
    print(caption, text);
    return -1;
}
