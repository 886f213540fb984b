/*
 * Translates statements written in the registry's SQL dialect for SQLite or PostgreSQL. tokenize
 * splits the text into tokens that keep every character, spaces and comments included, so joining
 * their texts gives the statement back. Translator indexes the significant tokens and edits their
 * texts in place. A statement starting with CREATE or ALTER gets type rewrites for CHAR widths and
 * AUTOINC keys. Any other statement gets literal rewrites, turning empty assignments into NULL and
 * m/d/yyyy dates in date columns into ISO form. On PostgreSQL it also gets LIKE escapes and NULLS
 * ordering.
 */
#include "common/sql_translator.h"

#include "common/text_collation_sql.h"

#include <QDate>
#include <QRegularExpression>
#include <vector>

namespace ravaru {

namespace {

// Space and Comment tokens are kept for the output, but no rewriting rule looks at them.
enum class Kind { Space, Comment, Word, Number, String, QuotedName, Punct };

struct Token {
    Kind kind;
    QString text;
    QString upper() const { return text.toUpper(); }
};

bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

// A name may continue with letters, digits, '_' or '$' but must start with a letter or '_', so
// "1a" starts as a Number.
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Every character ends up in exactly one token, so concatenating the token texts rebuilds s
// unchanged.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            out.push_back({Kind::Space, s.mid(start, i - start)});
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            // A "--" comment stops before the newline, which then becomes part of the next Space
            // token.
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            out.push_back({Kind::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            // An unterminated block comment takes the rest of the text.
            const int end = int(s.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            out.push_back({Kind::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote stays inside the token, so 'it''s' is a single String. A missing
            // closing quote makes the token run to the end of the text.
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back(
                {c == QLatin1Char('\'') ? Kind::String : Kind::QuotedName, s.mid(start, i - start)});
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(s[i]))
                ++i;
            out.push_back({Kind::Word, s.mid(start, i - start)});
        } else if (c.isDigit()) {
            // Digits and dots are taken together, so "1.5", and equally "1.2.3", forms one Number;
            // a leading sign is a separate Punct.
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            out.push_back({Kind::Number, s.mid(start, i - start)});
        } else {
            // Only these five pairs become single tokens; any other character, "(" and ";"
            // included, is a Punct of its own.
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="),
                                                QStringLiteral(">="), QStringLiteral("!="),
                                                QStringLiteral("||")};
            const QString two = s.mid(i, 2);
            i += twoChar.contains(two) ? 2 : 1;
            out.push_back({Kind::Punct, s.mid(start, i - start)});
        }
    }
    return out;
}

bool isComparison(const QString& p) {
    return p == QLatin1String("=") || p == QLatin1String("<>") || p == QLatin1String("!=") ||
           p == QLatin1String("<") || p == QLatin1String(">") || p == QLatin1String("<=") ||
           p == QLatin1String(">=");
}

// Removes the outer quotes and undoes doubled quotes, so 'it''s' gives it's.
QString literalText(const QString& quoted) {
    return quoted.mid(1, quoted.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// Rewrites one statement. Works on the list of significant tokens (no spaces or comments)
// and edits the token texts in place; spaces are kept so the statement reads as written.
class Translator {
public:
    Translator(std::vector<Token> tokens, const SqlDialect& dialect, const QString& textCollation)
        : m_tokens(std::move(tokens)), m_dialect(dialect), m_textCollation(textCollation) {
        // m_sig holds the positions of significant tokens, and tok(k) goes through it, so every k
        // in the rules counts only significant tokens.
        for (int i = 0; i < int(m_tokens.size()); ++i)
            if (m_tokens[i].kind != Kind::Space && m_tokens[i].kind != Kind::Comment)
                m_sig.push_back(i);
    }

    QString run() {
        if (m_sig.empty())
            return join();
        const QString first = tok(0).upper();
        // Only the first significant word decides between the DDL and DML rules.
        m_ddl = first == QLatin1String("CREATE") || first == QLatin1String("ALTER");
        if (m_ddl)
            rewriteDdl();
        else
            rewriteDml(first);
        return join();
    }

private:
    Token& tok(int k) { return m_tokens[m_sig[k]]; }
    int count() const { return int(m_sig.size()); }
    bool wordAt(int k, const char* w) {
        return k >= 0 && k < count() && tok(k).kind == Kind::Word && tok(k).upper() == QLatin1String(w);
    }
    bool punctAt(int k, const char* p) {
        return k >= 0 && k < count() && tok(k).kind == Kind::Punct && tok(k).text == QLatin1String(p);
    }
    // Clearing the text drops the token from the output but keeps every index stable.
    void blank(int k) { tok(k).text.clear(); }

    // Column name ending at significant token k (the last part of a dotted name), lower case.
    QString columnAt(int k) {
        // A quoted name loses its quotes and is lower-cased like a bare word. A token that is not
        // a name gives an empty string, which matches no date column.
        if (k < 0 || k >= count())
            return {};
        const Token& t = tok(k);
        if (t.kind == Kind::Word)
            return t.text.toLower();
        if (t.kind == Kind::QuotedName)
            return t.text.mid(1, t.text.size() - 2).toLower();
        return {};
    }
    // The lookup is exact, so it relies on columnAt's lower-cased names.
    bool isDateColumn(const QString& name) const { return m_dialect.dateColumns.contains(name); }

    QString join() const {
        QString out;
        for (const Token& t : m_tokens)
            out += t.text;
        return out;
    }

    void rewriteDdl() {
        QString autoincColumn;
        for (int k = 0; k < count(); ++k) {
            Token& t = tok(k);
            if (t.kind != Kind::Word)
                continue;
            const QString u = t.upper();
            if (u == QLatin1String("CHAR") && punctAt(k + 1, "(") && k + 3 < count() &&
                tok(k + 2).kind == Kind::Number && punctAt(k + 3, ")")) {
                // The column name is the token just before CHAR. On SQLite with collation X, "Nev
                // CHAR(30)" becomes "Nev VARCHAR(30) COLLATE X CHECK(length(Nev)<=30)"; PostgreSQL
                // gets only the COLLATE part.
                const QString width = tok(k + 2).text;
                const QString column = tok(k - 1).text;
                t.text = QStringLiteral("VARCHAR");
                if (!m_textCollation.isEmpty())
                    tok(k + 3).text += QStringLiteral(" COLLATE ") + m_textCollation;
                if (m_dialect.backend == Backend::Sqlite)
                    tok(k + 3).text += QStringLiteral(" CHECK(length(%1)<=%2)").arg(column, width);
            } else if (u == QLatin1String("AUTOINC")) {
                // On SQLite the AUTOINC type carries the inline primary key, and PostgreSQL gets
                // SERIAL. Only the last AUTOINC column is remembered for dropping a separate key.
                autoincColumn = columnAt(k - 1);
                t.text = m_dialect.backend == Backend::Sqlite
                             ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                             : QStringLiteral("SERIAL");
            }
        }
        if (m_dialect.backend == Backend::Sqlite && !autoincColumn.isEmpty())
            dropPrimaryKeyOf(autoincColumn);
    }

    // SQLite declares the automatic key inline, so a table constraint naming only that
    // column would declare the key twice.
    void dropPrimaryKeyOf(const QString& column) {
        // Only ", PRIMARY KEY ( col )" with a leading comma is blanked, comma included, so the
        // column list stays valid. A key over several columns does not match and is kept.
        for (int k = 1; k + 4 < count(); ++k) {
            if (wordAt(k, "PRIMARY") && wordAt(k + 1, "KEY") && punctAt(k + 2, "(") &&
                columnAt(k + 3) == column && punctAt(k + 4, ")") && punctAt(k - 1, ",")) {
                for (int j = k - 1; j <= k + 4; ++j)
                    blank(j);
                return;
            }
        }
    }

    void rewriteDml(const QString& first) {
        const bool isInsert = first == QLatin1String("INSERT");
        int depth = 0;
        QString clause;            // current top-level clause keyword
        QStringList insertColumns; // INSERT INTO t (columns)
        int valuesIndex = -1;      // position within VALUES (...)
        QString betweenColumn;     // column of a BETWEEN whose bounds are being read
        int orderDepth = -1;       // depth of an open ORDER BY list (PostgreSQL)
        int orderItemStart = -1;
        bool insertColumnList = false;

        // A single pass that tracks parenthesis depth and the current top-level clause, which is
        // all the literal rules need to place a literal.
        for (int k = 0; k < count(); ++k) {
            Token& t = tok(k);
            const QString u = t.kind == Kind::Word ? t.upper() : QString();

            // The check runs before the token's own handling, so a comma or word that ends an
            // ORDER BY item is still processed below.
            if (orderDepth >= 0 && endsOrderItem(k, depth, orderDepth)) {
                finishOrderItem(orderItemStart, k);
                if (punctAt(k, ","))
                    orderItemStart = k + 1;
                else
                    orderDepth = -1;
            }

            if (t.kind == Kind::Punct) {
                if (t.text == QLatin1String("(")) {
                    ++depth;
                    // In "INSERT INTO t (a, b)" the first parenthesis at depth 1 under INTO opens
                    // the column list, and the next ")" closes it.
                    if (isInsert && depth == 1 && clause == QLatin1String("INTO"))
                        insertColumnList = true;
                    // Positions inside VALUES ( ) start at 0 and advance at each top-level comma,
                    // so the n-th value pairs with insertColumns[n].
                    if (isInsert && depth == 1 && clause == QLatin1String("VALUES"))
                        valuesIndex = 0;
                } else if (t.text == QLatin1String(")")) {
                    --depth;
                    insertColumnList = false;
                } else if (t.text == QLatin1String(",") && depth == 1 && valuesIndex >= 0) {
                    ++valuesIndex;
                }
                continue;
            }

            if (t.kind == Kind::Word && depth == 0) {
                // The clause changes only at depth 0, so keywords inside a subquery keep the outer
                // clause.
                if (u == QLatin1String("SET") || u == QLatin1String("WHERE") ||
                    u == QLatin1String("VALUES") || u == QLatin1String("FROM") ||
                    u == QLatin1String("INTO") || u == QLatin1String("HAVING") ||
                    u == QLatin1String("SELECT") || u == QLatin1String("GROUP") ||
                    u == QLatin1String("ORDER"))
                    clause = u;
            }
            if (t.kind == Kind::Word && insertColumnList) {
                insertColumns.append(t.text.toLower());
                continue;
            }
            if (u == QLatin1String("BETWEEN")) {
                // The column before BETWEEN is kept until the literal that follows its AND has
                // been handled.
                betweenColumn = columnAt(k - 1);
                continue;
            }
            if (u == QLatin1String("BY") && wordAt(k - 1, "ORDER") &&
                m_dialect.backend == Backend::Postgres) {
                // PostgreSQL only: records where an ORDER BY list starts and at which depth, so
                // its items can be finished later.
                orderDepth = depth;
                orderItemStart = k + 1;
                continue;
            }
            if (u == QLatin1String("LIKE") && m_dialect.backend == Backend::Postgres && k + 1 < count() &&
                tok(k + 1).kind == Kind::String && !wordAt(k + 2, "ESCAPE")) {
                // An empty ESCAPE turns off PostgreSQL's default backslash escape, so a backslash
                // in the pattern matches itself. The pattern is then skipped, so it never becomes
                // NULL or a converted date.
                tok(k + 1).text += QStringLiteral(" ESCAPE ''");
                ++k; // the pattern itself is not a value to rewrite
                continue;
            }
            if (t.kind != Kind::String)
                continue;

            // The INSERT column is looked up only for a literal at depth 1 inside VALUES.
            // QStringList::value gives an empty name past the end of the column list.
            rewriteLiteral(k, clause, depth,
                           valuesIndex >= 0 && depth == 1 && clause == QLatin1String("VALUES")
                               ? insertColumns.value(valuesIndex)
                               : QString(),
                           betweenColumn);
            if (!betweenColumn.isEmpty() && wordAt(k - 1, "AND"))
                betweenColumn.clear();
        }
        // An ORDER BY list that runs to the end of the statement has its last item finished here.
        if (orderDepth >= 0)
            finishOrderItem(orderItemStart, count());
    }

    void rewriteLiteral(int k, const QString& clause, int depth, const QString& insertColumn,
                        const QString& betweenColumn) {
        Token& t = tok(k);
        const QString value = literalText(t.text);

        // The column the literal is compared with or assigned to.
        QString column = insertColumn;
        const bool afterOperator = k >= 2 && tok(k - 1).kind == Kind::Punct && isComparison(tok(k - 1).text);
        if (column.isEmpty() && afterOperator)
            column = columnAt(k - 2);
        if (column.isEmpty() && k + 2 < count() && tok(k + 1).kind == Kind::Punct &&
            isComparison(tok(k + 1).text))
            column = columnAt(k + 2);
        if (column.isEmpty() && !betweenColumn.isEmpty() &&
            (wordAt(k - 1, "BETWEEN") || wordAt(k - 1, "AND")))
            column = betweenColumn;

        if (value.isEmpty()) {
            // An empty literal becomes NULL only where it is assigned: "UPDATE t SET a = ''" gives
            // "SET a = NULL", and an empty INSERT value becomes NULL too.
            const bool assignment = (clause == QLatin1String("SET") && depth == 0 && punctAt(k - 1, "=")) ||
                                    !insertColumn.isEmpty() ||
                                    (clause == QLatin1String("VALUES") && depth >= 1);
            // A comparison with '' stays as written: no stored value is empty, so it
            // matches nothing, as the chooser commands rely on.
            if (assignment)
                t.text = QStringLiteral("NULL");
            return;
        }
        // In a date column, a month/day/year text becomes a quoted ISO date. Text that does not
        // match, or names an impossible date such as month 13, stays as written.
        if (isDateColumn(column)) {
            const QDate date = parseSqlDateLiteral(value);
            if (date.isValid())
                t.text = QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'');
        }
    }

    // An ORDER BY item ends at a comma of its own depth, at a closing parenthesis below
    // it, at ";" and at the words that may follow an ORDER BY list.
    bool endsOrderItem(int k, int depth, int orderDepth) {
        // Each end is accepted only at the list's own depth, so a comma inside a function call
        // such as f(a, b) does not split the item.
        if (depth == orderDepth && (punctAt(k, ",") || punctAt(k, ";")))
            return true;
        if (punctAt(k, ")") && depth == orderDepth)
            return true;
        return depth == orderDepth && (wordAt(k, "LIMIT") || wordAt(k, "OFFSET") || wordAt(k, "FOR") ||
                                       wordAt(k, "UNION") || wordAt(k, "FETCH"));
    }

    // PostgreSQL sorts NULLs last in ascending order; the registry lists show empty
    // values first, as SQLite does.
    void finishOrderItem(int start, int end) {
        // An item that already has NULLS is left alone. The suffix goes onto the item's last
        // token, so "ORDER BY nev DESC, kod" becomes "nev DESC NULLS LAST, kod NULLS FIRST".
        if (start < 0 || start >= end)
            return;
        bool descending = false;
        for (int j = start; j < end; ++j) {
            if (wordAt(j, "NULLS"))
                return;
            if (wordAt(j, "DESC"))
                descending = true;
        }
        tok(end - 1).text += descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
    }

    std::vector<Token> m_tokens;
    std::vector<int> m_sig;
    // A reference, so the dialect must outlive the Translator; translateSql keeps it alive for the
    // whole run.
    const SqlDialect& m_dialect;
    const QString m_textCollation;
    bool m_ddl = false;
};

} // namespace

QDate parseSqlDateLiteral(const QString& text) {
    // Month comes first: the captures are read as month, day and year. A date that does not exist
    // gives an invalid QDate, just like a text that does not match.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

QString translateSql(const QString& sql, const SqlDialect& dialect) {
    // With no collation, CHAR columns get no COLLATE clause.
    return translateSql(sql, dialect, QString());
}

QString translateSql(const QString& sql, const SqlDialect& dialect, const QString& textCollation) {
    // Each call tokenizes afresh, so no state carries over between statements.
    return Translator(tokenize(sql), dialect, textCollation).run();
}

} // namespace ravaru
