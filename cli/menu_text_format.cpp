/*
 * Wraps another output format and hands it the menu's report text converted to UTF-8. `append`
 * keeps the text after the last line feed in `m_held`, so that a multi-byte character split
 * between two chunks is converted whole once a later line feed or any other call arrives. Every
 * other call first releases what is held, so the inner format receives the text in the order the
 * calls came.
 */
#include "cli/menu_text_format.h"

namespace quorvel::cli {

void MenuTextFormat::release() {
    if (!m_held.empty()) {
        m_format->append(text::ToUtf8(m_held, m_encoding));
        m_held.clear();
    }
}

void MenuTextFormat::beginFile(std::string_view shownPath) {
    release();
    m_format->beginFile(shownPath);
}

void MenuTextFormat::problem(const engine::Finding& finding, std::string_view message) {
    release();
    m_format->problem(finding, message);
}

void MenuTextFormat::gameFinding(const engine::game::GameFinding& finding) {
    release();
    engine::game::GameFinding converted = finding;
    converted.message = text::ToUtf8(finding.message, m_encoding);
    m_format->gameFinding(converted);
}

void MenuTextFormat::gameRead(const engine::game::GameReading& reading) {
    release();
    m_format->gameRead(reading);
}

void MenuTextFormat::endFile() {
    release();
    m_format->endFile();
}

bool MenuTextFormat::lastLineEnded() const {
    return m_held.empty() && m_format->lastLineEnded();
}

void MenuTextFormat::finish() {
    release();
    m_format->finish();
}

void MenuTextFormat::replace(std::string_view text) {
    // The replacement stands for the whole text, so held text is dropped rather than passed on.
    m_held.clear();
    m_format->replace(text::ToUtf8(text, m_encoding));
}

void MenuTextFormat::append(std::string_view text) {
    // Example: with "x" held, "ab\ncd" passes "xab\n" on, converted, and keeps "cd" until a later
    // line feed or call.
    const std::size_t lastLineFeed = text.rfind('\n');
    if (lastLineFeed == std::string_view::npos) {
        m_held += text;
        return;
    }
    m_held += text.substr(0, lastLineFeed + 1);
    m_format->append(text::ToUtf8(m_held, m_encoding));
    m_held.assign(text.substr(lastLineFeed + 1));
}

void MenuTextFormat::refresh() {
    release();
    m_format->refresh();
}

} // namespace quorvel::cli
