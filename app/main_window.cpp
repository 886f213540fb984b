/*
 * Builds the main registry window and routes every command and list action through it. The
 * constructor creates actions from the command table, then menus, toolbars, the list with its
 * detail panel and the status bar, attaches the handlers and runs the start-up. Only after a
 * successful start does m_started let the list open. Every command passes through runOnStore,
 * which first restores a lost session and re-reads the list. selectRow and currentRowChanged keep
 * the cursor, counter and detail panel in step, while the search field, tabs and header clicks
 * change m_query and reopen or reposition the list.
 */
#include "app/main_window.h"

#include "app/command_table.h"
#include "app/detail_panel.h"
#include "app/info_windows.h"
#include "app/pictures.h"
#include "app/record_commands.h"
#include "app/registry_list_delegate.h"
#include "app/registry_list_model.h"
#include "app/splash.h"
#include "app/startup.h"
#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/command_boundary.h"
#include "common/connection.h"
#include "common/database_chooser.h"
#include "common/form_geometry.h"
#include "common/help_pages.h"
#include "common/statements.h"
#include "common/user_interaction.h"
#include "entry/filter_dialog.h"
#include "tools/admin/archive_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

namespace ravaru {

namespace {

// Addresses of this installation.
const QString kWebPage = QStringLiteral("https://www.ravaru.hu");
const QString kVendorMail = QStringLiteral("mailto:ugyfelszolgalat@ravaru.hu?subject=Ravaru");

// Background of every tooltip in the application, set in createStatusBar.
const QColor kHintBackground{255, 218, 181};

// Shown after restoreLostSession has reopened a lost connection.
const QString kReconnected =
    QStringLiteral("Megszakadt a kapcsolat az adatbázis-kiszolgálóval. A program újra kapcsolódott, és újra "
                   "beolvasta a listát.");

// Shares of the list's width (less 80 pixels) of columns 3 to 10.
constexpr int kColumnPercent[] = {10, 25, 15, 15, 5, 10, 10, 10};
// Fixed width in pixels of the two leading columns, 0 and 1.
constexpr int kPictureColumnWidth = 18;

// The usable area of every connected screen, used to check that a saved window position can still
// be reached.
QList<QRect> screenWorkAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

// The order matters. Menus and toolbars look actions up by name, so createActions comes first, and
// createMenus must precede createToolBars, which hands the mark and print menus to its buttons.
// connectListSignals needs the list, search field and model, and runStartup comes last.
Tfrm_Main::Tfrm_Main(const DatabaseChooser& choose, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Ruvavo"));
    createActions();
    createMenus();
    createToolBars();
    createCentralArea();
    createStatusBar();
    addOwnCommands();
    addLibraryCommands();
    connectListSignals();
    runStartup(choose);
}

Tfrm_Main::~Tfrm_Main() = default;

// Gives a null pointer for a name that the command table does not contain.
QAction* Tfrm_Main::action(const QString& name) const {
    return m_actions.value(name);
}

void Tfrm_Main::createActions() {
    // Every action starts disabled and is added to the window itself, so its shortcuts work
    // anywhere in the window, whether or not the action sits on a visible menu or toolbar.
    for (const Command& c : commandTable()) {
        const QString name = QString::fromLatin1(c.name);
        auto* a = new QAction(c.icon, c.caption, this);
        a->setObjectName(name);
        a->setShortcuts(c.shortcuts);
        a->setShortcutContext(Qt::WindowShortcut);
        const QString hint = c.hint.isEmpty() ? c.caption : c.hint;
        a->setToolTip(hint);
        a->setStatusTip(hint);
        a->setProperty("category", c.category);
        a->setEnabled(false); // until its library adds what it does
        m_actions.insert(name, a);
        addAction(a);
    }
    // The four direction actions form an exclusive group, so checking one unchecks the others.
    // aBejovo starts checked, matching the first tab.
    m_directionGroup = new QActionGroup(this);
    for (const char* name : {"aBejovo", "aKimeno", "aEgyeb", "aOsszes"}) {
        QAction* a = action(QString::fromLatin1(name));
        a->setCheckable(true);
        m_directionGroup->addAction(a);
    }
    action(QStringLiteral("aBejovo"))->setChecked(true);
    // The two search-mode actions are exclusive too, and aKeres1 starts checked.
    m_searchModeGroup = new QActionGroup(this);
    for (const char* name : {"aKeres0", "aKeres1"}) {
        QAction* a = action(QString::fromLatin1(name));
        a->setCheckable(true);
        m_searchModeGroup->addAction(a);
    }
    action(QStringLiteral("aKeres1"))->setChecked(true);
    action(QStringLiteral("aSzur"))->setCheckable(true);
}

void Tfrm_Main::createMenus() {
    // A null or empty name adds a separator, and any other name adds that action. One action can
    // therefore sit in several menus, as aKiad and aVissza do.
    const auto fill = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (n == nullptr || *n == '\0')
                menu->addSeparator();
            else
                menu->addAction(action(QString::fromLatin1(n)));
        }
    };
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    fill(bar->addMenu(QStringLiteral("Ruvavo")),
         {"aUj", "aSzerkeszt", "aTorol", "", "aNyomtatkep", "aNyomtat", "", "aExcel", "aHtml", "", "aEvMegad",
          "", "aKiad", "aVissza", "", "aBezar"});
    fill(bar->addMenu(QStringLiteral("Keresés")), {"aKeresReszletes", "", "aSzur"});
    fill(bar->addMenu(QStringLiteral("Nézet")), {"aBetuNovel", "aBetuCsokkent"});
    fill(bar->addMenu(QStringLiteral("Törzsadatok")),
         {"aCsoport", "", "aProjekt", "aMunkaszam", "aTipus", "", "aUgyfel", "", "aTorzsStatusz"});
    fill(bar->addMenu(QStringLiteral("Eszközök")), {"aFigyelmeztet", "", "aKiad", "aVissza"});
    fill(bar->addMenu(QStringLiteral("Nyomtatások")),
         {"aNyomReszletes", "aNyomAtvevo", "aKiadott", "", "aBoritek", "aAjanlott", "", "aVKod"});
    fill(bar->addMenu(QStringLiteral("Rendszer")),
         {"aFelhasznalo", "aSQL", "aNaplo", "", "aAdatbazis", "aArchiv", "", "aBeallit"});
    fill(bar->addMenu(QStringLiteral("Súgó")),
         {"aSugo", "aFontos", "", "aHonlap", "aLevel", "aUjdonsag", "", "aNevjegy"});

    // These three pop-up menus are not on the menu bar. The mark and print menus hang from toolbar
    // buttons made in createToolBars, and the context menu opens over the list.
    m_markMenu = new QMenu(QStringLiteral("Jelöl"), this);
    m_markMenu->setObjectName(QStringLiteral("pmJelol"));
    fill(m_markMenu, {"aNyomniJelol", "aNyomniMegszuntet", "", "aSzurFoszam", "aSzurSorszam", "",
                      "aSzurBejovo", "aSzurKimeno", "", "aSzurProjekt", "aSzurMunkaszam", "", "aSzurUgyfel1",
                      "aSzurUgyfel2", "", "aSzurIdoszak"});
    m_printMenu = new QMenu(QStringLiteral("Nyomtat"), this);
    m_printMenu->setObjectName(QStringLiteral("pmNyomtat"));
    fill(m_printMenu,
         {"aNyomtat", "aNyomtatkep", "", "aExcel", "aHtml", "", "aBoritek", "aAjanlott", "", "aVKod"});
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("pmLista"));
    fill(m_contextMenu, {"aUj", "aSzerkeszt", "aTorol", "", "aKeresReszletes", "", "aNyomtat", "aNyomtatkep",
                         "aExcel", "aHtml", "", "aKiad", "aVissza", "", "aStatusz"});
}

void Tfrm_Main::createToolBars() {
    auto* upper = addToolBar(QStringLiteral("Eszköztár"));
    upper->setObjectName(QStringLiteral("tbFelso"));
    upper->setIconSize(QSize(16, 16));
    upper->setMovable(false);
    // An empty name adds a separator; any other name adds the named action.
    const auto add = [this](QToolBar* bar, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (*n == '\0')
                bar->addSeparator();
            else
                bar->addAction(action(QString::fromLatin1(n)));
        }
    };
    add(upper, {"aEvMegad", "", "aBetuNovel", "aBetuCsokkent", "", "aBeallit", "", "aFelhasznalo", "aSQL",
                "aArchiv", "", "aSugo", "", "aHonlap", "aLevel", "aUjdonsag", "", "aBezar"});
    // Starts a new toolbar row, so the three bars sit one above the other.
    addToolBarBreak();

    auto* commands = addToolBar(QStringLiteral("Parancsok"));
    commands->setObjectName(QStringLiteral("tbParancs"));
    commands->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    commands->setIconSize(QSize(24, 24));
    commands->setMovable(false);
    add(commands,
        {"aKeresReszletes", "aSzur", "", "aUj", "aSzerkeszt", "aTorol", "", "aKiad", "aVissza", ""});
    // Creates a button that opens its menu at once when clicked, instead of running an action.
    const auto menuButton = [commands](const char* objectName, const QString& text, const QIcon& icon,
                                       QMenu* menu) {
        auto* button = new QToolButton(commands);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setText(text);
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setMenu(menu);
        commands->addWidget(button);
    };
    menuButton("btnJelol", QStringLiteral("Jelöl"), pictures::printMarkIcon(), m_markMenu);
    // The print button borrows the print-preview action's icon.
    menuButton("btnNyomtat", QStringLiteral("Nyomtat"), action(QStringLiteral("aNyomtatkep"))->icon(),
               m_printMenu);
    add(commands, {"", "aFigyelmeztet", "", "aStatusz"});
    addToolBarBreak();

    auto* searchBar = addToolBar(QStringLiteral("Keresés"));
    searchBar->setObjectName(QStringLiteral("tbKereses"));
    searchBar->setMovable(false);
    m_search = new QLineEdit(searchBar);
    m_search->setObjectName(QStringLiteral("edtKeres"));
    // At most seven characters can be typed into the quick search.
    m_search->setMaxLength(7);
    m_search->setFixedWidth(110);
    QFont searchFont = QApplication::font();
    searchFont.setPointSize(11);
    searchFont.setBold(true);
    m_search->setFont(searchFont); // keeps its size when the font commands change the window's
    m_search->setToolTip(QStringLiteral("Gyorskeresés"));
    // eventFilter turns arrow and page keys pressed in this field into moving the focus to the
    // list.
    m_search->installEventFilter(this);
    searchBar->addWidget(m_search);
    searchBar->addAction(action(QStringLiteral("aKeres0")));
    searchBar->addAction(action(QStringLiteral("aKeres1")));
    searchBar->addSeparator();
    // Shows the year being registered; setYear writes its text.
    m_searchCaption = new QLabel(searchBar);
    m_searchCaption->setObjectName(QStringLiteral("lblKeresEv"));
    QFont captionFont = m_searchCaption->font();
    captionFont.setBold(true);
    m_searchCaption->setFont(captionFont);
    m_searchCaption->setContentsMargins(8, 0, 8, 0);
    searchBar->addWidget(m_searchCaption);
}

void Tfrm_Main::createCentralArea() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);

    // The tabs follow the order of Direction's values, 0 to 3, so a tab index converts straight
    // into a Direction and back.
    m_tabs = new QTabBar(central);
    m_tabs->setObjectName(QStringLiteral("tcIrany"));
    const QStringList names = {QStringLiteral("bejövő"), QStringLiteral("kimenő"), QStringLiteral("egyéb"),
                               QStringLiteral("összes")};
    for (int i = 0; i < names.size(); ++i)
        m_tabs->addTab(pictures::directionIcon(i), names.at(i));
    // The tabs never take keyboard focus, which stays with the search field or the list.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tabs);

    // The window owns the model, and the list owns the delegate.
    m_model = new RegistryListModel(this);
    m_list = new QTableView(central);
    m_list->setObjectName(QStringLiteral("DBGrid1"));
    m_list->setModel(m_model);
    m_delegate = new RegistryListDelegate(m_list);
    m_list->setItemDelegate(m_delegate);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->setAlternatingRowColors(false);
    m_list->verticalHeader()->hide();
    // Rows have a fixed height of the font height plus 4 pixels; applyFontSize recomputes it when
    // the font changes.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->horizontalHeader()->setSectionsClickable(true);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMinimumHeight(1); // scrolls: it gives way before the window refuses a saved size
    // Lets eventFilter handle End and PageDown while rows are still being counted, and the list's
    // own resizes.
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);

    m_detail = new DetailPanel(central);
    layout->addWidget(m_detail);
    setCentralWidget(central);
}

void Tfrm_Main::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Each panel is a label at least 90 pixels wide. Stretch 0 keeps the counter narrow, and the
    // hint takes three times the spare width given to the order or empty panel.
    const auto panel = [bar](const char* name, int stretch, Qt::Alignment align) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(align | Qt::AlignVCenter);
        label->setMinimumWidth(90);
        bar->addWidget(label, stretch);
        return label;
    };
    m_statusCounter = panel("sbRekord", 0, Qt::AlignHCenter);
    m_statusHint = panel("sbSugo", 3, Qt::AlignLeft);
    m_statusOrder = panel("sbSorrend", 1, Qt::AlignLeft);
    m_statusEmpty = panel("sbUres", 1, Qt::AlignLeft);
    m_statusOrder->setText(QStringLiteral("Sorrend: azonosító"));

    // QToolTip::setPalette applies to the whole application, so every tooltip of the program gets
    // this colouring, not only this window's.
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, kHintBackground);
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);
}

// Gives a named command its handler: the action is enabled, and each trigger runs the handler
// through runOnStore. Calling this twice for one name adds a second connection, so both handlers
// would run. Q_ASSERT_X stops a debug build on a name that is missing from the table.
void Tfrm_Main::addCommand(const char* actionName, CommandHandler handler) {
    QAction* command = action(QString::fromLatin1(actionName));
    Q_ASSERT_X(command, "addCommand", actionName);
    command->setEnabled(true);
    connect(command, &QAction::triggered, this,
            [this, handler = std::move(handler)] { runOnStore(handler); });
}

void Tfrm_Main::runOnStore(const CommandHandler& handler) {
    // The handler runs, inside runCommand, only when readyForCommand agrees.
    runCommand([this, &handler] {
        if (readyForCommand())
            handler();
    });
}

// Returns true at once when no session was lost and the list's last read succeeded. Example: the
// user sees key K on row 5, and after reconnecting the list is read again, K is found on row 7 and
// selected, so the command goes on. If K was deleted meanwhile, row 0 with another key is selected
// and the result is false.
bool Tfrm_Main::readyForCommand() {
    const bool reconnected = restoreLostSession();
    if (!reconnected && !m_model->readFailed())
        return true;
    // The list is read again on the record the user saw. When another record is current then,
    // the command would act on one the user did not choose: the user sees the list and repeats
    // it. Without any record (the list still cannot be read) the command goes on, as it does
    // on an empty list.
    const RecordKey shown = currentKey();
    refreshAndReposition(shown);
    return !currentKey().isValid() || currentKey() == shown;
}

// Does nothing before start-up has finished or while the connection is alive. Otherwise it reopens
// the connection, tells the user and returns true, so readyForCommand knows the list must be read
// again.
bool Tfrm_Main::restoreLostSession() {
    if (!m_started || !Connection::isLost(kRavaruConnection))
        return false;
    Connection::reopen(kRavaruConnection);
    ui().showMessage(kReconnected);
    return true;
}

// Commands the window carries out itself; addLibraryCommands supplies the rest. Each still passes
// through runOnStore, so even closing the window or opening help first checks the connection.
void Tfrm_Main::addOwnCommands() {
    addCommand("aBezar", [this] { close(); });
    addCommand("aBejovo", [this] { setDirection(Direction::Incoming); });
    addCommand("aKimeno", [this] { setDirection(Direction::Outgoing); });
    addCommand("aEgyeb", [this] { setDirection(Direction::Other); });
    addCommand("aOsszes", [this] { setDirection(Direction::All); });
    addCommand("aKeres0", [this] { setSearchMode(false); });
    addCommand("aKeres1", [this] { setSearchMode(true); });
    addCommand("aSzur", [this] { runFilter(); });
    addCommand("aEvMegad", [this] { askYear(); });
    addCommand("aBetuNovel", [this] { changeFontSize(+1); });
    addCommand("aBetuCsokkent", [this] { changeFontSize(-1); });
    addCommand("aSugo",
               [] { ui().shellOpen(helpFolder(appPaths().programFolder) + QStringLiteral("/index.html")); });
    addCommand("aUjdonsag", [] {
        ui().shellOpen(helpFolder(appPaths().programFolder) + QStringLiteral("/ujdonsagok.html"));
    });
    addCommand("aHonlap", [] { ui().shellOpen(kWebPage); });
    addCommand("aLevel", [] { ui().shellOpen(kVendorMail); });
    addCommand("aFontos", [this] { showImportantInformation(this); });
    addCommand("aNevjegy", [this] { showAbout(this); });
}

void Tfrm_Main::connectListSignals() {
    // Ignored until start-up has finished. setDirection blocks this signal while it moves the tab,
    // so the two never call each other.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (m_started)
            setDirection(static_cast<Direction>(tab));
    });
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfrm_Main::sortByColumn);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Tfrm_Main::currentRowChanged);
    // A double-click edits only while the edit command is enabled.
    connect(m_list, &QTableView::doubleClicked, this, [this] {
        if (QAction* edit = action(QStringLiteral("aSzerkeszt")); edit->isEnabled())
            edit->trigger();
    });
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_contextMenu->popup(m_list->viewport()->mapToGlobal(pos)); });
    connect(m_search, &QLineEdit::textChanged, this, &Tfrm_Main::searchTextChanged);
    // A single-shot timer with zero interval: every text change made before control returns to the
    // event loop collapses into one applySearchText call with the latest text.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(0);
    connect(m_searchTimer, &QTimer::timeout, this, &Tfrm_Main::applySearchText);
    // Each change of the counted total updates the counter and may announce that the list has
    // become idle.
    connect(m_model, &RegistryListModel::countChanged, this, [this] {
        showCounter();
        emitIdleWhenIdle();
    });
    connect(m_detail, &DetailPanel::openRequested, this, [](const QString& path) { ui().shellOpen(path); });
    // Attaching a file goes through runOnStore like a menu command, so it works on the re-checked
    // current record.
    connect(m_detail, &DetailPanel::attachRequested, this,
            [this] { runOnStore([this] { attachFile(*this); }); });
}

void Tfrm_Main::runStartup(const DatabaseChooser& choose) {
    // When no chooser is given, the database is picked in a dialog over this window.
    const DatabaseChooser chooser =
        choose ? choose : [this](const QStringList& names, const QStringList& entries, const QString& title) {
            return chooseDatabase(names, entries, title, this);
        };
    // There are four ways out. An AppError or a cancel marks the start abandoned, so main exits. A
    // failure opens an empty window with m_started left false. A failed login is also abandoned,
    // and a success opens the list.
    StartResult start;
    try {
        start = startRegistry(appPaths(), beall(), chooser);
    } catch (const AppError& e) {
        ui().showError(e.message());
        m_startAbandoned = true;
        return;
    }
    if (start.outcome == StartOutcome::Cancelled) {
        m_startAbandoned = true;
        return;
    }
    if (start.outcome == StartOutcome::Failed) {
        ui().showError(start.error);
        setYear(beall().ev); // no store: the window opens without data
        return;
    }
    setYear(beall().ev);
    if (beall().vanBelep && !runLoginStep()) {
        m_startAbandoned = true;
        return;
    }
    // The list is opened once, with the year set and the user known. The filter dialog is
    // created when the filter command first needs it.
    m_started = true;
    refresh();
}

// Runs its set-up only on the first show of a window whose start was not abandoned: the sort
// highlight on column 2, the saved font size, the geometry and the splash window.
void Tfrm_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_firstShow || m_startAbandoned)
        return;
    m_firstShow = false;
    highlightSortColumn(m_list, 2);
    const TBeall& b = beall();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // When there is no primary screen, an area of 1024 by 768 is assumed.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    applyFontSize();
    if (b.teljesKep) {
        setGeometry(work);
    } else {
        // The size as it was saved; the position only moves when the screen it was on is gone.
        // The window manager's frame (title bar included) is what has to stay reachable.
        const QRect saved(b.bal, b.felul, b.szeles, b.magas);
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        // reachablePosition works on the frame rectangle, and the frame's left and top are added
        // back because setGeometry takes the client area. Example: with a frame of 1 on the left
        // and 30 on top, and a reachable frame position of (0,0), the client goes to (1,30) with
        // the saved size.
        const QPoint framePosition = reachablePosition(saved.marginsAdded(frame), screenWorkAreas());
        setGeometry(QRect(framePosition + QPoint(frame.left(), frame.top()), saved.size()));
    }
    m_search->setFocus();
    // Any non-empty value of this variable suppresses the splash window.
    if (qEnvironmentVariableIsEmpty("RAVARU_NO_SPLASH"))
        SplashWindow::showOver(this);
}

// An abandoned start closes without writing anything. Otherwise archiving is offered once, and
// stopRegistry saves the settings with the current geometry. If stopRegistry throws, the error is
// shown and the window stays open.
void Tfrm_Main::closeEvent(QCloseEvent* event) {
    if (m_startAbandoned) {
        event->accept();
        return;
    }
    if (m_started && !m_archiveOffered) {
        m_archiveOffered = true; // once, also when writing the settings fails and the window stays
        offerArchiveAtClose(this);
    }
    try {
        stopRegistry(appPaths(), beall(), geometry());
    } catch (const AppError& e) {
        ui().showError(e.message());
        event->ignore();
        return;
    }
    event->accept();
}

void Tfrm_Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitColumns();
}

// Status tips of actions are written into the hint panel and not passed on, so QStatusBar's
// temporary message never covers the panels.
bool Tfrm_Main::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        m_statusHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool Tfrm_Main::eventFilter(QObject* watched, QEvent* event) {
    // Arrow and page keys in the search field only move the focus to the list. The key itself is
    // consumed, so that first press does not also move the row.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            m_list->setFocus();
            return true;
        default:
            break;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress && m_model->isCounting()) {
        // The last row is the last of the whole list, not of the rows read so far.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The wait finishes before the list handles the key, and the key is then passed on as
        // usual.
        if (key == Qt::Key_End || key == Qt::Key_PageDown)
            m_model->waitForCount();
    }
    // Resizes of the list itself, not only of the window, refit the columns.
    if (watched == m_list && event->type() == QEvent::Resize)
        fitColumns();
    return QMainWindow::eventFilter(watched, event);
}

// Returns while the list has not been created. Worked example: a viewport 880 pixels wide leaves
// 800, which gives 80, 200, 120, 120, 40, 80, 80 and 80 to the eight columns after the two picture
// columns. If the identifier needs 130, its column gets 130 and the next column loses the missing
// 50, down to 150, but never goes below 40.
void Tfrm_Main::fitColumns() {
    if (!m_list)
        return;
    m_list->setColumnWidth(0, kPictureColumnWidth);
    m_list->setColumnWidth(1, kPictureColumnWidth);
    const int available = m_list->viewport()->width() - 80;
    int widths[8];
    for (int i = 0; i < 8; ++i)
        widths[i] = qRound(available * kColumnPercent[i] / 100.0);
    // The identifier is never cut: what it lacks of its full text is taken from the subject.
    const int identifier = m_list->fontMetrics().horizontalAdvance(QStringLiteral("00000/00/00/0000")) + 12;
    if (widths[0] < identifier) {
        widths[1] = qMax(40, widths[1] - (identifier - widths[0]));
        widths[0] = identifier;
    }
    for (int i = 0; i < 8; ++i)
        m_list->setColumnWidth(i + 2, widths[i]);
}

// Reopens the list for the current year, direction and sort with the given quick-search text, then
// selects the first row. It does nothing before start-up has finished. On an error the message is
// shown and the selection is left as it was.
void Tfrm_Main::refresh(const QString& quickSearch) {
    if (!m_started)
        return;            // no store is open
    m_searchTimer->stop(); // the list is reopened on what the window holds now
    m_query.year = beall().ev;
    m_query.quickSearch = quickSearch;
    try {
        restoreLostSession();
        m_model->open(m_query);
        // Whether the store keeps the quick-search column, for the reports and exports that
        // run the list's query.
        m_query.searchColumn = m_model->query().searchColumn;
    } catch (const AppError& e) {
        ui().showError(e.message());
        return;
    }
    selectRow(0);
}

// Reads the list again with the query it last opened and puts the cursor back on the given record,
// or on the first row when that record is gone.
void Tfrm_Main::refreshAndReposition(const RecordKey& key) {
    if (!m_started)
        return;
    try {
        restoreLostSession();
        m_model->reopen();
        const int row = rowOfHit([this, &key] { return m_model->findKey(key); });
        selectRow(row < 0 ? 0 : row);
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
}

void Tfrm_Main::moveToRecord(const RecordKey& key) {
    if (!m_started)
        return;
    try {
        restoreLostSession();
        moveToHit([this, &key] { return m_model->findKey(key); });
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
}

// Returns the row of the record that find locates, or -1. A hit is trusted only when the list's
// row really holds that key. Example: the store counts the record at row 40, but the list, read
// before another workstation inserted a record, shows a different key there. The list is then read
// again and find runs once more.
int Tfrm_Main::rowOfHit(const std::function<RegistryListModel::Hit()>& find) {
    RegistryListModel::Hit hit = find();
    if (hit.row < 0 || m_model->rowShows(hit.row, hit.key))
        return hit.row;
    // The row was counted in the store as it is now, but the list holds rows read before
    // another workstation added or deleted records: the list is read again.
    m_model->reopen();
    hit = find();
    return hit.row >= 0 && m_model->rowShows(hit.row, hit.key) ? hit.row : -1;
}

// When the record is not found the cursor stays where it was, unless rereading the list left it
// without a current row.
void Tfrm_Main::moveToHit(const std::function<RegistryListModel::Hit()>& find) {
    const int row = rowOfHit(find);
    if (row >= 0)
        selectRow(row);
    else if (!m_list->currentIndex().isValid())
        selectRow(0); // the list was read again without the record: its first row
}

// On an empty list nothing is selected, but the panel and counter are still updated.
// currentRowChanged is also called directly, so the panel is refreshed even when the row number
// does not change and no signal comes. In other cases it can run twice.
void Tfrm_Main::selectRow(int row) {
    if (m_model->rowCount() == 0) {
        currentRowChanged();
        return;
    }
    const QModelIndex index = m_model->index(row, 2);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_list->scrollTo(index);
    currentRowChanged();
}

int Tfrm_Main::currentRow() const {
    // Returns -1 on an empty list, whatever the view still reports as current.
    return m_model->rowCount() == 0 ? -1 : m_list->currentIndex().row();
}

// On the last row, or on an empty list, the cursor does not move.
void Tfrm_Main::moveToNextRow() {
    const int row = currentRow();
    if (row >= 0 && row + 1 < m_model->rowCount())
        selectRow(row + 1);
}

QSqlRecord Tfrm_Main::currentRecord() const {
    // The record the detail panel shows, as it was read for the highlighted row: the commands
    // act on what the user sees.
    const int row = currentRow();
    // When m_shownRow differs from the current row, the result is an empty record rather than
    // another row's data.
    return row >= 0 && row == m_shownRow ? m_shownRecord : QSqlRecord();
}

// Caches the row's record so that currentRecord and the panel hold the same data. The model can
// return an empty record when the page holding the row cannot be read; that clears the panel while
// the row stays selected.
void Tfrm_Main::currentRowChanged() {
    const int row = currentRow();
    m_shownRow = row;
    m_shownRecord = row < 0 ? QSqlRecord() : m_model->record(row);
    showCounter();
    if (row < 0) {
        m_detail->clear();
        return;
    }
    if (m_shownRecord.isEmpty())
        m_detail->clear(); // its page could not be read
    else
        m_detail->show(m_shownRecord, m_model->displayFields(row));
}

void Tfrm_Main::showCounter() {
    const int row = currentRow();
    if (row < 0) {
        // An empty result leaves the counter as it was: as the last figure counted, when the
        // count that was running then has been abandoned.
        m_statusCounter->setText(m_countedText);
        return;
    }
    // While the rows are counted the counter says so instead of showing the rows read so far.
    const QString text = recordCounter(m_model->rowCount(), row);
    if (m_model->isCounting()) {
        // Replaces whatever stands before the first colon with an ellipsis.
        m_statusCounter->setText(QStringLiteral("…") + text.mid(text.indexOf(QLatin1Char(':'))));
        return;
    }
    // Only a finished count is remembered, for the empty-result case above.
    m_countedText = text;
    m_statusCounter->setText(text);
}

bool Tfrm_Main::searchPending() const {
    return m_searchTimer->isActive();
}

// The list is busy while a typed search waits for its timer or rows are still being counted.
// listIdle is emitted only when both have ended, and it is checked from the two places that end
// them.
bool Tfrm_Main::listBusy() const {
    return searchPending() || m_model->isCounting();
}

void Tfrm_Main::emitIdleWhenIdle() {
    if (!listBusy())
        emit listIdle();
}

// The year is stored in the shared settings, so later list reads and the saved settings both use
// it.
void Tfrm_Main::setYear(int year) {
    beall().ev = year;
    m_searchCaption->setText(QStringLiteral("Iktatás %1 évre").arg(year));
    if (m_started)
        refresh();
}

// The enum value serves as the tab index and as the index into the action names, so Direction's
// values must stay 0 to 3 in tab order.
void Tfrm_Main::setDirection(Direction direction) {
    m_query.direction = direction;
    const int tab = static_cast<int>(direction);
    static const char* const names[] = {"aBejovo", "aKimeno", "aEgyeb", "aOsszes"};
    action(QString::fromLatin1(names[tab]))->setChecked(true);
    if (m_tabs->currentIndex() != tab) {
        // Moving the tab with its signals blocked keeps currentChanged from calling setDirection a
        // second time.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(tab);
    }
    refresh();
}

void Tfrm_Main::setSearchMode(bool filtering) {
    m_filtering = filtering;
    // Emptying the field refreshes without the search condition in filtering mode only.
    m_search->clear();
}

// Only the latest text is kept; the zero-interval timer applies it once the event loop runs.
void Tfrm_Main::searchTextChanged(const QString& text) {
    if (!m_started)
        return;
    m_typedSearch = text;
    m_searchTimer->start();
}

void Tfrm_Main::applySearchText() {
    const QString text = m_typedSearch;
    applyTypedText(text);
    emitIdleWhenIdle();
}

// In filtering mode the list is reopened with the text as its quick search, so an emptied field
// shows the whole list again. In either mode a non-empty text then moves the cursor to the row
// that locate finds in the locate field. Normal mode does this without reopening the list.
void Tfrm_Main::applyTypedText(const QString& text) {
    if (m_filtering)
        refresh(text);
    if (text.isEmpty())
        return;
    try {
        restoreLostSession();
        // A text that cannot be compared with the field finds nothing and leaves the row
        // where it is.
        moveToHit([this, &text] { return m_model->locate(m_query.locateField(), text); });
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
}

// Column 0 and out-of-range columns do not sort. The model's last query is reused, which keeps its
// condition and quick search, while m_query remembers the sort field for the next refresh. Focus
// returns to the search field with its text selected, so typing replaces it.
void Tfrm_Main::sortByColumn(int column) {
    const auto& columns = RegistryListModel::columns();
    if (column <= 0 || column >= columns.size())
        return;
    m_query.sortField = sortFieldOfColumn(columns.at(column).field);
    m_statusOrder->setText(QStringLiteral("Sorrend: ") + columns.at(column).title);
    ListQuery sorted = m_model->query(); // the condition stays as it was last opened
    sorted.sortField = m_query.sortField;
    try {
        restoreLostSession();
        m_model->open(sorted);
        selectRow(0);
    } catch (const AppError& e) {
        ui().showError(e.message());
    }
    m_search->setFocus();
    m_search->selectAll();
    highlightSortColumn(m_list, column);
    m_list->viewport()->update();
}

// A stored size of 0 or less means 9 points. The row height follows the new font, and the
// identifier in the detail panel is two points larger.
void Tfrm_Main::applyFontSize() {
    QFont f = font();
    f.setPointSize(beall().betumeret > 0 ? beall().betumeret : 9);
    setFont(f);
    m_list->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
    m_detail->setIdentifierPointSize(f.pointSize() + 2);
}

// Goes up one point only while the size is below 10, and down only while it is above 8; at a limit
// nothing is applied. Example: 9 becomes 10 on F11, and a further F11 leaves it at 10.
void Tfrm_Main::changeFontSize(int delta) {
    int& size = beall().betumeret;
    if (delta > 0 && size < 10)
        ++size;
    else if (delta < 0 && size > 8)
        --size;
    else
        return;
    applyFontSize();
}

} // namespace ravaru
