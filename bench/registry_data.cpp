/*
 * Generates repeatable synthetic registry data: four master tables and a stream of registry
 * records across the shape's years. The constructor builds the master tables from a Random seeded
 * with shape.seed. forEachRecord uses a second Random seeded with seed+1, so every call yields the
 * same records and they do not depend on how many draws the master tables used. Records refer to
 * master rows by position, with projects at m_master[1] and work numbers at m_master[2]. All text
 * comes from the word lists below and is cut by fit to column widths counted in UTF-8 characters.
 */
#include "bench/registry_data.h"

#include <QDate>

#include <array>
#include <deque>
#include <random>

namespace ravaru::bench {

namespace {

using Words = std::vector<std::string>;

// pickSkewed draws from this list, so its order matters: earlier surnames appear more often. Many
// entries contain accented letters that take two bytes in UTF-8.
const Words kSurnames = {
    "Nagy",   "Kovács",  "Tóth",     "Szabó",  "Horváth", "Varga",   "Kiss",     "Molnár",  "Németh",
    "Farkas", "Balogh",  "Papp",     "Takács", "Juhász",  "Lakatos", "Mészáros", "Oláh",    "Simon",
    "Rácz",   "Fekete",  "Szilágyi", "Török",  "Fehér",   "Balázs",  "Gál",      "Kis",     "Szűcs",
    "Kocsis", "Pintér",  "Fodor",    "Szalai", "Sipos",   "Magyar",  "Lukács",   "Gulyás",  "Bíró",
    "Király", "Katona",  "László",   "Jakab",  "Bogdán",  "Sándor",  "Boros",    "Fazekas", "Kelemen",
    "Antal",  "Orosz",   "Somogyi",  "Fülöp",  "Veres",   "Budai",   "Vincze",   "Hegedűs", "Deák",
    "Bálint", "Illés",   "Pál",      "Vörös",  "Szőke",   "Bognár",  "Lengyel",  "Bodnár",  "Hajdú",
    "Halász", "Jónás",   "Kozma",    "Máté",   "Székely", "Gáspár",  "Pásztor",  "Bakos",   "Dudás",
    "Major",  "Orbán",   "Virág",    "Barna",  "Novák",   "Soós",    "Tamás",    "Nemes",   "Pataki",
    "Balla",  "Gergely", "Péter",    "Albert", "Erdős",   "Ördög",   "Ürge",     "Őri",     "Ács"};

const Words kGivenNames = {"László",   "István",  "József",  "János",  "Zoltán",    "Sándor",    "Gábor",
                           "Ferenc",   "Attila",  "Péter",   "Tamás",  "Zsolt",     "Tibor",     "András",
                           "Csaba",    "Imre",    "Lajos",   "György", "Balázs",    "Róbert",    "Mária",
                           "Erzsébet", "Katalin", "Éva",     "Ilona",  "Anna",      "Zsuzsanna", "Margit",
                           "Judit",    "Ágnes",   "Andrea",  "Erika",  "Krisztina", "Ildikó",    "Eszter",
                           "Tímea",    "Enikő",   "Orsolya", "Réka",   "Dóra",      "Ödön",      "Üdvöske"};

const Words kCities = {"Budapest",
                       "Debrecen",
                       "Szeged",
                       "Miskolc",
                       "Pécs",
                       "Győr",
                       "Nyíregyháza",
                       "Kecskemét",
                       "Székesfehérvár",
                       "Szombathely",
                       "Szolnok",
                       "Tatabánya",
                       "Kaposvár",
                       "Érd",
                       "Veszprém",
                       "Békéscsaba",
                       "Zalaegerszeg",
                       "Sopron",
                       "Eger",
                       "Nagykanizsa",
                       "Dunaújváros",
                       "Hódmezővásárhely",
                       "Cegléd",
                       "Baja",
                       "Salgótarján",
                       "Ózd",
                       "Vác",
                       "Gödöllő",
                       "Szekszárd",
                       "Pápa",
                       "Gyöngyös",
                       "Jászberény",
                       "Orosháza",
                       "Szentes",
                       "Esztergom",
                       "Siófok",
                       "Tata",
                       "Keszthely",
                       "Mohács",
                       "Őrbottyán",
                       "Üllő",
                       "Ócsa",
                       "Ács",
                       "Úrkút",
                       "Öttevény"};

const Words kCounties = {"Pest",
                         "Bács-Kiskun",
                         "Baranya",
                         "Békés",
                         "Borsod-Abaúj-Zemplén",
                         "Csongrád-Csanád",
                         "Fejér",
                         "Győr-Moson-Sopron",
                         "Hajdú-Bihar",
                         "Heves",
                         "Jász-Nagykun-Szolnok",
                         "Komárom-Esztergom",
                         "Nógrád",
                         "Somogy",
                         "Szabolcs-Szatmár-Bereg",
                         "Tolna",
                         "Vas",
                         "Veszprém",
                         "Zala"};

const Words kAuthorities = {"Nemzeti Adó- és Vámhivatal",
                            "Magyar Államkincstár",
                            "Belügyminisztérium",
                            "Pénzügyminisztérium",
                            "Központi Statisztikai Hivatal",
                            "Nemzeti Egészségbiztosítási Alapkezelő",
                            "Magyar Posta Zrt.",
                            "Magyar Államvasutak Zrt.",
                            "Országos Vízügyi Főigazgatóság",
                            "Állami Számvevőszék",
                            "Közbeszerzési Hatóság",
                            "Nemzeti Adatvédelmi és Információszabadság Hatóság",
                            "Kormányzati Informatikai Fejlesztési Ügynökség",
                            "Magyar Bányászati és Földtani Szolgálat"};

const Words kCompanyStems = {"Alföld",   "Duna",      "Tisza", "Mátra",  "Bakony",  "Pannon",
                             "Hungária", "Délibáb",   "Kőrös", "Zala",   "Vértes",  "Balaton",
                             "Tokaj",    "Hortobágy", "Őrség", "Ipoly",  "Rába",    "Dráva",
                             "Sajó",     "Zemplén",   "Bükk",  "Mecsek", "Hargita", "Kárpát"};

const Words kTrades = {"Építő",          "Szolgáltató", "Kereskedelmi", "Informatikai", "Könyvelő",
                       "Irodatechnikai", "Energetikai", "Mérnöki",      "Takarító",     "Vagyonvédelmi",
                       "Nyomdaipari",    "Közlekedési", "Útépítő",      "Kertészeti",   "Víz- és Csatornamű"};

const Words kCompanyForms = {"Kft.", "Zrt.", "Bt.", "Nonprofit Kft."};

const Words kDepartments = {"Pénzügyi Osztály",
                            "Jegyzői Iroda",
                            "Polgármesteri Kabinet",
                            "Műszaki Osztály",
                            "Igazgatási Osztály",
                            "Adócsoport",
                            "Szociális Iroda",
                            "Humánpolitikai Osztály",
                            "Titkárság",
                            "Építéshatósági Csoport",
                            "Vagyongazdálkodási Iroda",
                            "Informatikai Csoport",
                            "Ügyfélszolgálati Iroda",
                            "Gazdasági Igazgatóság",
                            "Anyakönyvi Hivatal"};

const Words kDocuments = {"Levél",
                          "Számla",
                          "Árajánlat",
                          "Megrendelés",
                          "Szerződés",
                          "Szerződésmódosítás",
                          "Határozat",
                          "Végzés",
                          "Értesítés",
                          "Meghívó",
                          "Kérelem",
                          "Panasz",
                          "Bejelentés",
                          "Jegyzőkönyv",
                          "Feljegyzés",
                          "Tájékoztatás",
                          "Felhívás",
                          "Hiánypótlási felhívás",
                          "Beszámoló",
                          "Jelentés",
                          "Igazolás",
                          "Nyilatkozat",
                          "Pályázat",
                          "Ajánlattételi felhívás",
                          "Teljesítésigazolás",
                          "Fizetési felszólítás",
                          "Adóigazolás",
                          "Körlevél",
                          "Megkeresés",
                          "Válaszlevél",
                          "E-mail",
                          "Ügyfél-tájékoztató"};

const Words kTopics = {"irodaszer beszerzése",
                       "a városháza felújítása",
                       "közvilágítás korszerűsítése",
                       "helyi adók befizetése",
                       "építési engedély",
                       "telekalakítás",
                       "közterület-használat",
                       "rendezvény szervezése",
                       "negyedéves beszámoló",
                       "ivóvízhálózat karbantartása",
                       "szociális támogatás",
                       "óvodai férőhely",
                       "iskolai étkeztetés",
                       "hulladékszállítás",
                       "parkfenntartás",
                       "útfelújítás a Petőfi utcában",
                       "a Kossuth tér díszburkolata",
                       "járdaépítés",
                       "fakivágási engedély",
                       "zajpanasz",
                       "ebrendészeti ügy",
                       "anyakönyvi kivonat",
                       "lakcímigazolás",
                       "gépjárműadó",
                       "iparűzési adó",
                       "építményadó",
                       "önkormányzati lakás bérlete",
                       "önkormányzati rendelet módosítása",
                       "képviselő-testületi ülés",
                       "bizottsági ülés",
                       "költségvetés tervezése",
                       "zárszámadás",
                       "belső ellenőrzés",
                       "közbeszerzési eljárás",
                       "munkaügyi ellenőrzés",
                       "személyi anyag",
                       "szabadságolási terv",
                       "továbbképzés",
                       "informatikai rendszer karbantartása",
                       "szoftverlicenc",
                       "nyomtató bérlete",
                       "gázszolgáltatás",
                       "áramszolgáltatás",
                       "telefonszámla",
                       "postai szolgáltatás",
                       "biztosítási kár",
                       "gépjármű-üzemeltetés",
                       "temető fenntartása",
                       "sportcsarnok bérlete",
                       "könyvtári beszerzés",
                       "egészségügyi alapellátás",
                       "védőnői szolgálat",
                       "mezőőri szolgálat",
                       "vízkár elhárítása",
                       "hóeltakarítás",
                       "csapadékvíz-elvezetés",
                       "kerékpárút építése",
                       "pályázati elszámolás",
                       "támogatói okirat",
                       "adatszolgáltatás",
                       "választási előkészületek",
                       "hagyatéki eljárás",
                       "birtokvédelmi ügy",
                       "talált tárgy",
                       "házasságkötés időpontja",
                       "állampolgársági eskü",
                       "lakossági fórum",
                       "ünnepi megemlékezés",
                       "úszásoktatás",
                       "őszi lomtalanítás"};

const Words kReferencePrefixes = {"NAV", "KH", "BM", "ÖK", "PM", "KSH", "JH", "EÜ", "ÉH", "MÁK"};

const Words kProjectTopics = {"Városháza felújítása",
                              "Közvilágítás korszerűsítése",
                              "Óvodafejlesztés",
                              "Ivóvízminőség-javítás",
                              "Szennyvízelvezetés",
                              "Digitális önkormányzat",
                              "Energetikai korszerűsítés",
                              "Kerékpárút-hálózat",
                              "Zöld város program",
                              "Piaccsarnok építése",
                              "Bölcsődebővítés",
                              "Egészségház felújítása",
                              "Belterületi utak",
                              "Ár- és belvízvédelem",
                              "Közösségi ház",
                              "Turisztikai fejlesztés"};

const Words kWorkTopics = {"Könyvvizsgálat", "Adóellenőrzés", "Költségvetés", "Beruházás", "Karbantartás",
                           "Rendezvény",     "Közbeszerzés",  "Pályázat",     "Leltár",    "Selejtezés"};

// The list order fixes the tipus keys: entry k gets key k+1 in typeTable. Records draw a type
// between 1 and the list size.
const Words kTypes = {"Levél",  "Számla",      "Szerződés", "Határozat",
                      "E-mail", "Jegyzőkönyv", "Kérelem",   "Egyéb"};

const Words kReminderTexts = {"Határidő lejár",         "Válasz sürgetése", "Hiánypótlás ellenőrzése",
                              "Teljesítés ellenőrzése", "Visszahívás",      "Ügyintézői jelentés"};

const Words kStreets = {"Petőfi utca",    "Kossuth tér",          "Rákóczi út",           "Dózsa György út",
                        "Ady Endre utca", "Árpád fejedelem útja", "Széchenyi István tér", "Bem József utca",
                        "Úttörő utca",    "Öreghegyi út"};

// Cuts UTF-8 text to at most `width` characters.
std::string fit(std::string text, int width) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). The cut falls on the lead
    // byte of character width+1, so no character is split. For example, "Őri" is 4 bytes; width 2
    // keeps "Őr", which is 3 bytes.
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == width) {
                text.resize(i);
                break;
            }
            ++chars;
        }
    }
    // Trailing spaces are removed even when no cut was made, so a result can have fewer than width
    // characters.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Upper case of UTF-8 text, Hungarian letters included.
std::string upper(const std::string& text) {
    // Goes through QString so that accented letters such as ő also change case, which a byte-wise
    // conversion would not do.
    return QString::fromStdString(text).toUpper().toStdString();
}

std::string lowerFirst(const std::string& text) {
    const QString s = QString::fromStdString(text);
    // Empty text is returned unchanged; otherwise only the first character changes case.
    return s.isEmpty() ? text : (s.left(1).toLower() + s.mid(1)).toStdString();
}

std::string upperFirst(const std::string& text) {
    const QString s = QString::fromStdString(text);
    return s.isEmpty() ? text : (s.left(1).toUpper() + s.mid(1)).toStdString();
}

// Pads with leading zeros to width and leaves longer numbers as they are: padded(7, 4) is "0007"
// and padded(12345, 4) is "12345".
std::string padded(int number, int width) {
    std::string s = std::to_string(number);
    return s.size() < std::size_t(width) ? std::string(width - s.size(), '0') + s : s;
}

class Random {
public:
    // Every draw advances the one engine, so the order of calls in the generators fixes the output
    // for a seed. Adding or moving a draw changes every value after it.
    explicit Random(std::uint64_t seed) : m_engine(seed) {}
    // Both bounds are inclusive.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < p; }
    const std::string& pick(const Words& words) {
        return words[std::size_t(between(0, int(words.size()) - 1))];
    }
    // Early entries of the list more often than late ones, as surnames are spread.
    const std::string& pickSkewed(const Words& words) {
        // Squaring a uniform u favours low indexes. Half of the draws (u below 0.5) land in the
        // first quarter of the list.
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
        return words[std::size_t(u * u * double(words.size())) % words.size()];
    }

private:
    std::mt19937_64 m_engine;
};

// The "né" ending comes in 8 of 100 names and the "Dr." prefix in 7 of 100. The two are drawn in
// that order.
std::string personName(Random& r) {
    std::string name = r.pickSkewed(kSurnames) + " " + r.pick(kGivenNames);
    if (r.chance(0.08))
        name += "né";
    if (r.chance(0.07))
        name = "Dr. " + name;
    return name;
}

std::string companyName(Random& r) {
    // 30% of names are built from a surname; the rest combine a stem, a trade and a company form.
    if (r.chance(0.3))
        return r.pickSkewed(kSurnames) + " és Társa " + r.pick(kCompanyForms);
    return r.pick(kCompanyStems) + " " + r.pick(kTrades) + " " + r.pick(kCompanyForms);
}

std::string institutionName(Random& r) {
    // Six kinds with equal chance; the last one takes a national authority name.
    switch (r.between(0, 5)) {
    case 0:
        return r.pick(kCities) + " Város Önkormányzata";
    case 1:
        return r.pick(kCities) + " Község Önkormányzata";
    case 2:
        return r.pick(kCounties) + " Vármegyei Kormányhivatal";
    case 3:
        return r.pick(kCities) + " Járási Hivatal";
    case 4:
        return r.pick(kCities) + "i Rendőrkapitányság";
    default:
        return r.pick(kAuthorities);
    }
}

std::string outsider(Random& r) {
    // A roll from 0 to 99 gives 40% persons, 35% companies and 25% institutions.
    const int kind = r.between(0, 99);
    if (kind < 40)
        return personName(r);
    if (kind < 75)
        return companyName(r);
    return institutionName(r);
}

std::string subject(Random& r, int year) {
    const std::string& doc = r.pick(kDocuments);
    const std::string& topic = r.pick(kTopics);
    std::string text;
    // Eight templates with equal chance. Only case 2 includes the year. Cases 4 and 5 make further
    // draws for a name.
    switch (r.between(0, 7)) {
    case 0:
        text = doc + " – " + topic;
        break;
    case 1:
        text = doc + " " + topic + " tárgyában";
        break;
    case 2:
        text = doc + " " + std::to_string(year) + "/" + padded(r.between(1, 9999), 4) + ". számú, " + topic;
        break;
    case 3:
        text = upperFirst(topic) + ": " + lowerFirst(doc);
        break;
    case 4:
        text = doc + " " + personName(r) + " ügyében (" + topic + ")";
        break;
    case 5:
        text = doc + " a(z) " + institutionName(r) + " részére – " + topic;
        break;
    case 6:
        text = upperFirst(topic) + " – " + lowerFirst(doc) + " és melléklete";
        break;
    default:
        text = doc;
        break;
    }
    // About 3% of subjects are upper-cased whole, accented letters included. The 255-character cut
    // comes after this step.
    if (r.chance(0.03))
        text = upper(text); // some clerks type in capitals
    return fit(text, 255);
}

std::string reference(Random& r, int year) {
    // A prefix, a number from 1 to 99999, a digit from 1 to 9 and the year, cut to 50 characters.
    return fit(r.pick(kReferencePrefixes) + "/" + std::to_string(r.between(1, 99999)) + "-" +
                   std::to_string(r.between(1, 9)) + "/" + std::to_string(year),
               50);
}

std::string storagePlace(Random& r, int year) {
    // Five kinds with equal chance. Only the department form needs the 50-character cut.
    switch (r.between(0, 4)) {
    case 0:
        return "Irattár " + std::to_string(r.between(1, 12)) + ". szekrény";
    case 1:
        return fit(r.pick(kDepartments) + " – " + std::to_string(r.between(1, 8)) + ". polc", 50);
    case 2:
        return "Ügyiratdoboz " + std::to_string(year) + "/" + std::to_string(r.between(1, 400));
    case 3:
        return "Tűzálló szekrény";
    default:
        return "Elektronikus tárhely";
    }
}

std::string isoDate(const QDate& d) {
    return d.toString(Qt::ISODate).toStdString();
}

// Empty text becomes the empty Cell, the same value an undrawn optional field gets.
Cell text(std::string s) {
    return s.empty() ? Cell{} : Cell{std::move(s)};
}

struct Staff {
    std::string name;
    std::string user;
};

std::vector<Staff> makeStaff(Random& r) {
    std::vector<Staff> staff;
    // forEachRecord picks staff with between(0, 59) in several places, so this list must hold
    // exactly 60 entries.
    for (int i = 0; i < 60; ++i) {
        const std::string name = r.pickSkewed(kSurnames) + " " + r.pick(kGivenNames);
        // The user name is the lower-cased name with its spaces removed, cut to 15 characters;
        // "Nagy László" gives "nagylászló". Duplicate names and user names are kept.
        std::string user = QString::fromStdString(name).toLower().remove(QLatin1Char(' ')).toStdString();
        staff.push_back({name, fit(user, 15)});
    }
    return staff;
}

TableRows typeTable() {
    TableRows t{"tipus", {"tipus", "tipus_nev"}, {}};
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        t.rows.push_back({int(i + 1), kTypes[i]});
    return t;
}

TableRows projectTable(Random& r) {
    TableRows t{"projekt", {"projekt", "projekt_nev", "lezarva"}, {}};
    // Keys run from 1 to 160. Half the names pair a topic with a city and half take a TOP code;
    // all are cut to 50 characters.
    for (int i = 1; i <= 160; ++i) {
        std::string name = r.chance(0.5) ? r.pick(kProjectTopics) + " – " + r.pick(kCities)
                                         : "TOP-" + std::to_string(r.between(1, 7)) + "." +
                                               std::to_string(r.between(1, 4)) + "." +
                                               std::to_string(r.between(1, 9)) + " " + r.pick(kProjectTopics);
        // Keys 1 to 119 get "I" in lezarva and 120 to 160 get "N".
        t.rows.push_back({i, fit(name, 50), std::string(i < 120 ? "I" : "N")});
    }
    return t;
}

TableRows workNumberTable(Random& r, const DataShape& shape) {
    TableRows t{"munkaszam", {"munkaszam", "munkaszam_nev", "lezarva"}, {}};
    int id = 0;
    // There are 25 rows per year with keys counted from 1 across all years, so year y occupies
    // rows (y - firstYear)*25 to that plus 24. forEachRecord relies on this layout. Only the last
    // year's rows get "N".
    for (int year = shape.firstYear; year <= shape.lastYear; ++year)
        for (int i = 1; i <= 25; ++i)
            t.rows.push_back(
                {++id,
                 fit("MSZ-" + std::to_string(year) + "-" + padded(i, 3) + " " + r.pick(kWorkTopics), 50),
                 std::string(year < shape.lastYear ? "I" : "N")});
    return t;
}

TableRows clientTable(Random& r) {
    TableRows t{"ugyfel", {"ugyfel", "ugyfel_nev", "irsz", "varos", "cim"}, {}};
    // Keys run from 1 to 3000. Postal codes are numbers drawn from 1011 to 9985 and stored as
    // text.
    for (int i = 1; i <= 3000; ++i)
        t.rows.push_back({i, fit(outsider(r), 50), std::to_string(r.between(1011, 9985)), r.pick(kCities),
                          r.pick(kStreets) + " " + std::to_string(r.between(1, 120)) + "."});
    return t;
}

} // namespace

// Counts the bytes that are not UTF-8 continuation bytes, which gives the character count of valid
// UTF-8. "Ács" is 4 bytes and has length 3.
int utf8Length(const std::string& text) {
    int chars = 0;
    for (const char c : text)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return chars;
}

RegistryData::RegistryData(const DataShape& shape) : m_shape(shape) {
    Random r(shape.seed);
    // The order of this list fixes the m_master indexes forEachRecord uses. Projects draw from the
    // engine before work numbers, and work numbers before clients.
    m_master = {typeTable(), projectTable(r), workNumberTable(r, shape), clientTable(r)};
}

const std::vector<std::string>& RegistryData::recordColumns() {
    // The cell order of every Row from forEachRecord, 35 columns. The row filling below writes one
    // cell per column in this exact order.
    static const std::vector<std::string> columns = {
        "ravaru",       "ev",          "az1",         "az2",         "targy",         "gyujtos",
        "kitol",        "hova",        "tarolo",      "dat_erk",     "dat_hatid",     "dat_megorzes",
        "intezkedesre", "hivszam",     "tetelszam",   "torolve",     "dat_figy",      "figy_szoveg",
        "nyomtatni",    "projekt",     "projekt_nev", "munkaszam",   "munkaszam_nev", "irany",
        "tipus",        "filenev",     "csoport",     "csoport_nev", "kiadva",        "dat_kiadva",
        "kiadva_kinek", "felhasznalo", "filenev2",    "filenev3",    "statusz"};
    return columns;
}

// Calls take once per record, by year and then by seq, reusing one Row. take must copy anything it
// keeps, because the next record overwrites the cells.
void RegistryData::forEachRecord(const std::function<void(const Row&)>& take) const {
    Random r(m_shape.seed + 1);
    // The staff list is the first thing drawn from this engine.
    std::vector<Staff> staff = makeStaff(r);
    const TableRows& projects = m_master[1];
    const TableRows& workNumbers = m_master[2];
    // Must equal the 25 rows per year that workNumberTable makes.
    const int workNumbersPerYear = 25;

    Row row(recordColumns().size());
    for (int year = m_shape.firstYear; year <= m_shape.lastYear; ++year) {
        const QDate first(year, 1, 2);
        // Dates run from 2 January across days = day-of-year of 31 December minus 2. With 1000
        // records in 2015, days is 363 and seq 1000 gets offset 999*363/1000 = 362, which is 30
        // December.
        const int days = QDate(year, 12, 31).dayOfYear() - 2;
        int mainNumber = 0;
        // Holds the cases that can still receive follow-up numbers, limited to the 500 newest. The
        // list and mainNumber restart every year.
        std::deque<std::pair<int, int>> openCases; // main number, last sub number
        const bool shownYear = year == m_shape.lastYear;
        for (int seq = 1; seq <= m_shape.recordsPerYear; ++seq) {
            const QDate received =
                first.addDays(static_cast<long long>(seq - 1) * days / m_shape.recordsPerYear);
            const int dirRoll = r.between(0, 99);
            // irany is 0 with 55% chance, 1 with 35% and 2 with 10%.
            const int irany = dirRoll < 55 ? 0 : (dirRoll < 90 ? 1 : 2);

            int az1 = 0;
            int az2 = 0;
            // Once a case exists, 30% of records continue a random open case with its next sub
            // number, and the rest open a new case with sub number 0. The first record of each
            // year is therefore always az1=1, az2=0.
            if (!openCases.empty() && r.chance(0.3)) {
                auto& c = openCases[std::size_t(r.between(0, int(openCases.size()) - 1))];
                az1 = c.first;
                az2 = ++c.second;
            } else {
                az1 = ++mainNumber;
                openCases.emplace_back(az1, 0);
                if (openCases.size() > 500)
                    openCases.pop_front();
            }

            // The clerk is drawn for every record. It is the sender for some outgoing records and
            // always fills felhasznalo.
            const Staff& clerk = staff[std::size_t(r.between(0, int(staff.size()) - 1))];
            std::string from;
            std::string to;
            // Direction 0 runs from an outsider to a department or staff member, 1 from a
            // department or the clerk to an outsider, and 2 between departments.
            if (irany == 0) {
                from = outsider(r);
                to = r.chance(0.6) ? r.pick(kDepartments) : staff[std::size_t(r.between(0, 59))].name;
            } else if (irany == 1) {
                from = r.chance(0.5) ? r.pick(kDepartments) : clerk.name;
                to = outsider(r);
            } else {
                from = r.pick(kDepartments);
                to = r.pick(kDepartments);
            }

            // These flags and indexes are drawn for every record, even when a field later goes
            // unused.
            const bool issued = r.chance(0.04);
            const bool reminder = r.chance(0.05);
            const bool project = r.chance(0.35);
            const bool workNumber = r.chance(0.25);
            const int projectRow = r.between(0, int(projects.rows.size()) - 1);
            // Picks one of this year's 25 work-number rows; in the shape's third year the row
            // falls between 50 and 74.
            const int workRow =
                (year - m_shape.firstYear) * workNumbersPerYear + r.between(0, workNumbersPerYear - 1);
            // In the last year the status is 1, 2 or 3 with equal chance. In earlier years it is 3
            // with 95% chance and otherwise 2.
            const int status = shownYear ? r.between(1, 3) : (r.chance(0.95) ? 3 : 2);
            const std::string folder = "/srv/iktato/" + std::to_string(year) + "/";

            // A column added to recordColumns() needs a write at the same position in this
            // sequence.
            std::size_t c = 0;
            row[c++] = seq;
            row[c++] = year;
            row[c++] = az1;
            row[c++] = az2;
            row[c++] = subject(r, year);
            row[c++] = std::string("N");
            row[c++] = text(fit(from, 100));
            row[c++] = text(fit(to, 100));
            // Optional cells draw their chance first and their value only when chosen, so the
            // number of draws varies from record to record.
            row[c++] = r.chance(0.8) ? text(storagePlace(r, year)) : Cell{};
            row[c++] = isoDate(received);
            row[c++] = r.chance(0.5) ? Cell{isoDate(received.addDays(r.between(8, 60)))} : Cell{};
            // The retention date is 31 December, five or ten years after the record's year.
            row[c++] = r.chance(0.3) ? Cell{isoDate(QDate(year + (r.chance(0.5) ? 5 : 10), 12, 31))} : Cell{};
            row[c++] = r.chance(0.7) ? text(staff[std::size_t(r.between(0, 59))].name) : Cell{};
            row[c++] = r.chance(0.6) ? text(reference(r, year)) : Cell{};
            // The value is a number from 1 to 60 and a letter from A to F, for example "12/C".
            row[c++] = r.chance(0.4) ? text(std::to_string(r.between(1, 60)) + "/" +
                                            std::string(1, char('A' + r.between(0, 5))))
                                     : Cell{};
            row[c++] = std::string("N");
            row[c++] = reminder ? Cell{isoDate(received.addDays(r.between(5, 40)))} : Cell{};
            row[c++] = reminder ? Cell{r.pick(kReminderTexts)} : Cell{};
            row[c++] = std::string(r.chance(0.03) ? "I" : "N");
            // The key and the name are copied from the same projekt row, so the two always match.
            row[c++] = project ? Cell{std::get<int>(projects.rows[std::size_t(projectRow)][0])} : Cell{};
            row[c++] = project ? projects.rows[std::size_t(projectRow)][1] : Cell{};
            row[c++] = workNumber ? Cell{std::get<int>(workNumbers.rows[std::size_t(workRow)][0])} : Cell{};
            row[c++] = workNumber ? workNumbers.rows[std::size_t(workRow)][1] : Cell{};
            row[c++] = irany;
            row[c++] = r.between(1, int(kTypes.size()));
            const bool attached = r.chance(0.2);
            // Paths combine the year folder with a six-digit seq: seq 42 of 2020 gives
            // /srv/iktato/2020/000042.pdf. The second and third file names appear only on attached
            // records.
            row[c++] = attached ? Cell{folder + padded(seq, 6) + ".pdf"} : Cell{};
            row[c++] = 0;
            row[c++] = std::string("Alap csoport");
            row[c++] = std::string(issued ? "I" : "N");
            row[c++] = issued ? Cell{isoDate(received.addDays(r.between(1, 30)))} : Cell{};
            // The staff name is cut to 25 characters for this column.
            row[c++] = issued ? text(fit(staff[std::size_t(r.between(0, 59))].name, 25)) : Cell{};
            row[c++] = clerk.user;
            row[c++] = attached && r.chance(0.25) ? Cell{folder + padded(seq, 6) + "_melleklet.pdf"} : Cell{};
            row[c++] = attached && r.chance(0.1) ? Cell{folder + padded(seq, 6) + "_valasz.docx"} : Cell{};
            row[c++] = status;
            take(row);
        }
    }
}

} // namespace ravaru::bench
