#include "framework/layout/layout_parser.h"

#include "framework/exceptions/exceptions.h"

#include <QCoreApplication>
#include <limits>

namespace loomvane {

QString lineMessage(int line, const QString& message)
{
    // The message is filled in last, so a % sequence inside it is not taken for a placeholder.
    return QCoreApplication::translate("LayoutParser", "line %1: %2").arg(line).arg(message);
}

namespace {

struct Token
{
    enum Kind { End, Identifier, Integer, String, Symbol };
    // End is the default, so a token that next() returns untouched marks the end of the text.
    Kind kind = End;
    int line = 1;
    QString text; // Identifier, String; the symbol itself for Symbol
    qint64 integer = 0;
};

bool isAsciiLetter(QChar c)
{
    // Names are ASCII only, with the underscore counted as a letter; an accented letter outside a
    // string or comment is an unexpected character.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// How a character is named in a message: printable ASCII as itself, anything else by code.
QString describe(QChar c)
{
    if (c.unicode() > 0x20 && c.unicode() < 0x7f)
        return QStringLiteral("'%1'").arg(c);
    // As a number: from Qt 6.11 arg() takes a char16_t for a character, as it does a QChar.
    return QStringLiteral("U+%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
}

// Cuts the text into tokens. It holds only a view, so the text must outlive it, while each token
// owns a copy of its characters.
class Lexer
{
public:
    explicit Lexer(QStringView text) : text_(text) {}

    Token next()
    {
        skipSpaceAndComments();
        Token token;
        token.line = line_;
        // pos_ stays at the end, so further calls go on returning End.
        if (pos_ >= text_.size())
            return token;
        const QChar c = text_[pos_];
        if (isAsciiLetter(c))
            return identifier(token);
        // A sign belongs to a number only when a digit follows directly: -8 is one token, while "-
        // 8" fails at the sign.
        if (isDigit(c) ||
            ((c == u'-' || c == u'+') && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1])))
            return number(token);
        if (c == u'\'')
            return string(token);
        if (QStringView(u"=:.[](),").contains(c)) {
            ++pos_;
            token.kind = Token::Symbol;
            token.text = c;
            return token;
        }
        fail(QCoreApplication::translate("LayoutParser", "unexpected character %1")
                 .arg(describe(c)));
    }

private:
    [[noreturn]] void fail(const QString& message) const
    {
        throw Exception(lineMessage(line_, message));
    }

    void skipSpaceAndComments()
    {
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            // The only place where lines are counted. That is enough because no other token may
            // contain a newline: strings refuse it, and a comment stops in front of it.
            if (c == u'\n') {
                ++line_;
                ++pos_;
            } else if (c == u' ' || c == u'\t' || c == u'\r') {
                ++pos_;
            } else if (c == u'/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'/') {
                while (pos_ < text_.size() && text_[pos_] != u'\n')
                    ++pos_;
            } else {
                return;
            }
        }
    }

    Token identifier(Token& token)
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && (isAsciiLetter(text_[pos_]) || isDigit(text_[pos_])))
            ++pos_;
        token.kind = Token::Identifier;
        token.text = text_.sliced(start, pos_ - start).toString();
        return token;
    }

    Token number(Token& token)
    {
        // next() has made sure that a digit follows the sign, so at least one digit is read below.
        const bool negative = text_[pos_] == u'-';
        if (text_[pos_] == u'-' || text_[pos_] == u'+')
            ++pos_;
        // Magnitudes up to 2^63 - 1 are kept exactly; the reader checks the setting's range.
        constexpr qint64 limit = std::numeric_limits<qint64>::max();
        qint64 value = 0;
        for (; pos_ < text_.size() && isDigit(text_[pos_]); ++pos_) {
            const int d = text_[pos_].unicode() - u'0';
            // Tested before multiplying, so value * 10 + d cannot overflow. With
            // 922337203685477580 read so far, a 7 gives exactly the limit and passes, while for an
            // 8 the bound drops to 922337203685477579 and the number is refused.
            if (value > (limit - d) / 10)
                fail(QCoreApplication::translate("LayoutParser", "number too large"));
            value = value * 10 + d;
        }
        // Whole numbers only: 1.5 or 12ab is one malformed word, not a number and a name.
        if (pos_ < text_.size() &&
            (isAsciiLetter(text_[pos_]) || isDigit(text_[pos_]) || text_[pos_] == u'.'))
            fail(QCoreApplication::translate("LayoutParser", "malformed number"));
        token.kind = Token::Integer;
        // Since the magnitude is at most 2^63 - 1, negating it cannot overflow; -2^63 itself is
        // refused as too large.
        token.integer = negative ? -value : value;
        return token;
    }

    Token string(Token& token)
    {
        ++pos_; // the opening quote
        QString text;
        for (;;) {
            // A string must close on its own line, so a forgotten quote is reported where it was
            // opened and does not swallow the following lines.
            if (pos_ >= text_.size() || text_[pos_] == u'\n')
                fail(QCoreApplication::translate("LayoutParser", "unterminated string"));
            const QChar c = text_[pos_++];
            // A quote ends the string unless another follows at once. In 'It''s' the second quote
            // adds one to the text and the third is skipped as its pair; the last has no partner
            // and closes.
            if (c != u'\'') {
                text += c;
            } else if (pos_ < text_.size() && text_[pos_] == u'\'') {
                text += c; // '' is a quote
                ++pos_;
            } else {
                break;
            }
        }
        token.kind = Token::String;
        token.text = std::move(text);
        return token;
    }

    QStringView text_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

// A recursive descent parser with one token of lookahead in current_. An instance parses one
// layout: objects_ and the lexer's position are not reset.
class Parser
{
public:
    // Reads the first token at once, so text that begins with a malformed token throws from the
    // constructor.
    explicit Parser(QStringView text) : lexer_(text) { advance(); }

    LayoutObject layout()
    {
        if (current_.kind == Token::End)
            fail(QCoreApplication::translate("LayoutParser", "the layout is empty"));
        LayoutObject root = object(1);
        // One root object is the whole layout; a second one after its 'end' is refused here.
        if (current_.kind != Token::End)
            fail(QCoreApplication::translate("LayoutParser", "unexpected %1 after the last 'end'")
                     .arg(spell(current_)));
        return root;
    }

private:
    [[noreturn]] void fail(const QString& message) const
    {
        // Reports the line of the current token, so the checks fail before they advance past the
        // offending one.
        throw Exception(lineMessage(current_.line, message));
    }

    void advance() { current_ = lexer_.next(); }

    bool isKeyword(const char16_t* word) const
    {
        // The lexer has no keyword tokens: 'object' and 'end' arrive as identifiers and are told
        // apart here, case-sensitively.
        return current_.kind == Token::Identifier && current_.text == QStringView(word);
    }

    bool isSymbol(char16_t symbol) const
    {
        return current_.kind == Token::Symbol && current_.text.front() == symbol;
    }

    static QString spell(const Token& token)
    {
        switch (token.kind) {
        case Token::End:
            return QCoreApplication::translate("LayoutParser", "end of text");
        case Token::Identifier:
            return QStringLiteral("'%1'").arg(token.text);
        case Token::Integer:
            return QCoreApplication::translate("LayoutParser", "number");
        case Token::String:
            return QCoreApplication::translate("LayoutParser", "string");
        case Token::Symbol:
            return QStringLiteral("'%1'").arg(token.text);
        }
        return {};
    }

    QString identifier(const QString& what)
    {
        // The two keywords cannot serve as names or values. If a value is left out, as in "Left ="
        // followed by "end", the error appears there and the 'end' is not taken as the value.
        if (current_.kind != Token::Identifier || isKeyword(u"object") || isKeyword(u"end"))
            fail(QCoreApplication::translate("LayoutParser", "expected %1, found %2")
                     .arg(what, spell(current_)));
        QString text = current_.text;
        advance();
        return text;
    }

    void expectSymbol(char16_t symbol, const QString& context)
    {
        if (!isSymbol(symbol))
            fail(QCoreApplication::translate("LayoutParser", "expected '%1' %2, found %3")
                     .arg(QChar(symbol), context, spell(current_)));
        advance();
    }

    LayoutObject object(int depth)
    {
        if (!isKeyword(u"object"))
            fail(QCoreApplication::translate("LayoutParser", "expected 'object', found %1")
                     .arg(spell(current_)));
        // Bounds the recursion, and with it the stack a hostile or broken text can use. The root
        // is at depth 1, so depth 32 passes and 33 fails.
        if (depth > MaxLayoutDepth)
            fail(QCoreApplication::translate("LayoutParser", "objects nested more than %1 deep")
                     .arg(MaxLayoutDepth));
        // Counts objects over the whole layout, root included: the 1000th is accepted and the
        // 1001st refused.
        if (++objects_ > MaxLayoutObjects)
            fail(QCoreApplication::translate("LayoutParser", "more than %1 objects")
                     .arg(MaxLayoutObjects));
        LayoutObject result;
        result.line = current_.line;
        advance();
        result.name = identifier(QCoreApplication::translate("LayoutParser", "an object name"));
        expectSymbol(u':', QCoreApplication::translate("LayoutParser", "after the object name"));
        result.className = identifier(QCoreApplication::translate("LayoutParser", "a class name"));
        for (;;) {
            if (isKeyword(u"end")) {
                advance();
                return result;
            }
            if (isKeyword(u"object")) {
                // The nested call consumes the child's own 'end', so the next 'end' seen by this
                // loop closes this object.
                result.children.push_back(object(depth + 1));
            } else if (current_.kind == Token::Identifier) {
                // Keeps the written order equal to the order of the two lists, which do not record
                // how settings and children were interleaved.
                if (!result.children.empty())
                    fail(QCoreApplication::translate(
                             "LayoutParser", "settings of %1 must come before its nested objects")
                             .arg(result.name));
                result.settings.push_back(setting());
            } else if (current_.kind == Token::End) {
                // The prefix gives the line where the text ran out; the object's first line is
                // added because that is where to look for the missing 'end'.
                fail(QCoreApplication::translate("LayoutParser", "'end' missing for %1 (line %2)")
                         .arg(result.name)
                         .arg(result.line));
            } else {
                fail(QCoreApplication::translate("LayoutParser",
                                                 "expected a setting, 'object' or 'end', found %1")
                         .arg(spell(current_)));
            }
        }
    }

    LayoutSetting setting()
    {
        LayoutSetting result;
        result.line = current_.line;
        result.path = identifier(QCoreApplication::translate("LayoutParser", "a setting name"));
        // The parts are joined without the spaces between tokens, so "Font . Style" yields the
        // same path as "Font.Style".
        while (isSymbol(u'.')) {
            advance();
            result.path += u'.';
            result.path +=
                identifier(QCoreApplication::translate("LayoutParser", "a setting name after '.'"));
        }
        expectSymbol(u'=',
                     QCoreApplication::translate("LayoutParser", "after '%1'").arg(result.path));
        result.value = value();
        return result;
    }

    LayoutValue scalar()
    {
        LayoutValue result;
        result.line = current_.line;
        switch (current_.kind) {
        case Token::Integer:
            result.kind = LayoutValue::Integer;
            result.integer = current_.integer;
            break;
        case Token::String:
            result.kind = LayoutValue::String;
            result.text = current_.text;
            break;
        // Identifiers, brackets and the end of the text land here. Since list() takes its items
        // from scalar(), a list can hold neither names nor nested lists.
        default:
            fail(QCoreApplication::translate("LayoutParser", "expected a value, found %1")
                     .arg(spell(current_)));
        }
        advance();
        return result;
    }

    LayoutValue value()
    {
        if (current_.kind == Token::Identifier) {
            LayoutValue result;
            result.kind = LayoutValue::Identifier;
            result.line = current_.line;
            result.text = identifier(QCoreApplication::translate("LayoutParser", "a value"));
            return result;
        }
        if (isSymbol(u'['))
            return set();
        if (isSymbol(u'('))
            return list();
        return scalar();
    }

    LayoutValue set()
    {
        LayoutValue result;
        result.kind = LayoutValue::Set;
        result.line = current_.line;
        advance();
        // The empty set is accepted only here. After a comma the loop demands a name, so [fsBold,]
        // is an error.
        if (isSymbol(u']')) {
            advance();
            return result;
        }
        for (;;) {
            LayoutValue item;
            item.kind = LayoutValue::Identifier;
            item.line = current_.line;
            item.text =
                identifier(QCoreApplication::translate("LayoutParser", "a name in the set"));
            result.items.push_back(std::move(item));
            if (isSymbol(u']')) {
                advance();
                return result;
            }
            expectSymbol(u',', QCoreApplication::translate("LayoutParser", "or ']' in the set"));
        }
    }

    LayoutValue list()
    {
        LayoutValue result;
        result.kind = LayoutValue::List;
        result.line = current_.line;
        advance();
        // Items are separated by white space alone; a comma reaches scalar() and is refused.
        // Newlines are white space to the lexer, which lets a list span lines.
        while (!isSymbol(u')')) {
            if (current_.kind == Token::End)
                fail(QCoreApplication::translate("LayoutParser",
                                                 "')' missing for the list of line %1")
                         .arg(result.line));
            result.items.push_back(scalar());
        }
        advance();
        return result;
    }

    Lexer lexer_;
    Token current_;
    int objects_ = 0;
};

} // namespace

LayoutObject parseLayout(QStringView text)
{
    // The parser and its view of the text end with this call; the returned tree holds its own
    // strings.
    return Parser(text).layout();
}

} // namespace loomvane
