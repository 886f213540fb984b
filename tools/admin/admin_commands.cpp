#include "tools/admin/admin_commands.h"

#include "common/app_error.h"
#include "common/beall.h"
#include "common/sql.h"
#include "data/beallit_table.h"
#include "data/command_host.h"
#include "tools/admin/archive_commands.h"
#include "tools/admin/database_list_editor.h"
#include "tools/admin/settings_dialog.h"

namespace ravaru {

void addAdminCommands(CommandHost& host) {
    addArchiveCommands(host);
    host.addCommand("aAdatbazis", [&host] {
        DatabaseListEditor editor(host.dialogParent());
        editor.exec();
        // A restore may have replaced the data the list shows.
        host.refreshAndReposition(host.currentKey());
    });
    host.addCommand("aBeallit", [&host] {
        if (!beall().rendszergazda)
            throw AppError(QStringLiteral("Nincs jogosultság a művelethez."));
        SettingsDialog dialog(host.dialogParent());
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The new separator shows at once; the login setting takes effect at the next start.
        beall().elvalaszto = readBeallit(Sql()).elvalaszto;
        host.refreshAndReposition(host.currentKey());
    });
}

} // namespace ravaru
