// Drives the wizard: the silent mode, the choice between an installation for one user and one
// for all users, the target folder from the command line, and the settings of an earlier
// installation.

var kProductUUID = "{46090D42-12F5-457B-8729-9684B1A1917C}";
var kUninstallKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kProductUUID;
var kFolderName = "/norvane";

// A value of the earlier installation of this mode ("per-user" or "all-user"); empty without one.
function earlierValue(mode, name) {
    if (mode == "")
        return "";
    var value = installer.getRegValue((mode == "per-user" ? "HKCU" : "HKLM") + kUninstallKey, name);
    return value === undefined || value === null ? "" : String(value);
}

function earlierMode() {
    if (earlierValue("per-user", "InstallLocation") != "")
        return "per-user";
    if (earlierValue("all-user", "InstallLocation") != "")
        return "all-user";
    return "";
}

function Controller() {
    this.silent = installer.value("SilentInstall") == "true";
    if (this.silent)
        gui.setVisible(false);
    this.earlier = earlierMode();
    installer.setValue("ProductUUID", kProductUUID);
    installer.setValue("ProductDisplayName", "Tamber-Collections Norvane KQ");
    installer.setValue("ForceOverwriteTargetDir", "true");
    installer.setValue("AllUsers", this.earlier == "per-user" ? "false" : "true");
    installer.setValue("TargetExecutableName", "norvane");
    installer.setValue("SupportsModify", "false");
    this.firstInstallModeEntry = true;
    this.firstTargetEntry = true;
    var self = this;
    installer.componentAdded.connect(function (added) {
        if (added.name == "tamber.kq")
            added.loaded.connect(function () { self.placeholderComponentLoaded(); });
    });
    if (this.silent) {
        installer.setMessageBoxAutomaticAnswer("installationError", QMessageBox.Ok);
        installer.setMessageBoxAutomaticAnswer("installationErrorWithRetry", QMessageBox.Cancel);
        installer.setMessageBoxAutomaticAnswer("WriteError", QMessageBox.Cancel);
        installer.setMessageBoxAutomaticAnswer("AlreadyRunning", QMessageBox.Cancel);
    }
}

Controller.prototype.placeholderComponentLoaded = function () {
    print("Controller::PlaceholderComponentLoaded");
    if (!installer.isInstaller())
        return;
    var self = this;
    var modePage = gui.pageWidgetByObjectName("DynamicInstallModePage");
    if (modePage)
        modePage.entered.connect(function () { self.installModePageEntered(modePage); });
    var associationPage = gui.pageWidgetByObjectName("DynamicExtensionAssociationPage");
    if (associationPage)
        associationPage.entered.connect(function () { self.extensionAssociationPageEntered(); });
};

Controller.prototype.IntroductionPageCallback = function () {
    if (installer.isUninstaller()) {
        var page = gui.pageById(QInstaller.Introduction);
        gui.findChild(page, "UninstallerRadioButton").checked = true;
        gui.findChild(page, "PackageManagerRadioButton").enabled = false;
        gui.findChild(page, "UpdaterRadioButton").enabled = false;
    }
    if (this.silent)
        gui.clickButton(buttons.NextButton);
};

Controller.prototype.installModePageEntered = function (page) {
    print("Controller::installModePageEntered");
    if (this.firstInstallModeEntry) {
        var standard = gui.findChild(page, "standardModeButton");
        var label = gui.findChild(page, "standardModeLabel");
        standard.toggled.connect(function (checked) {
            print("Controller::standardModeButtonToggled");
            if (checked) {
                installer.deselectComponent("tamber.kq.ide");
                installer.deselectComponent("tamber.kq.debug");
            }
        });
        label.clicked.connect(function () { standard.checked = true; });
        label.text = qsTranslate("InstallModePage", "Install %APP_NAME_FULL%.")
                         .replace("%APP_NAME_FULL%", "Norvane KQ").replace("%APP_IDE_NAME_FULL%", "Quillon KQ");
        gui.findChild(page, "internalDebugModeButton").visible = false;
        gui.findChild(page, "internalDebugModeLabel").visible = false;
        standard.checked = true;
        this.firstInstallModeEntry = false;
    }
    if (this.silent)
        gui.clickButton(buttons.NextButton);
};

Controller.prototype.TargetDirectoryPageCallback = function () {
    var page = gui.pageById(QInstaller.TargetDirectory);
    var field = gui.findChild(page, "TargetDirectoryLineEdit");
    var perUser = gui.findChild(page, "perUserRadio");
    var allUser = gui.findChild(page, "allUserRadio");
    if (this.firstTargetEntry) {
        perUser.toggled.connect(function (checked) {
            if (!checked)
                return;
            installer.setValue("AllUsers", "false");
            field.text = installer.value("UserApplicationsDir") + kFolderName;
        });
        allUser.toggled.connect(function (checked) {
            if (!checked)
                return;
            installer.setValue("AllUsers", "true");
            installer.setValue("TargetDir", installer.value("ApplicationsDir") + kFolderName);
            field.text = installer.value("TargetDir");
        });
    }
    var admin = installer.hasAdminRights();
    perUser.enabled = this.earlier == "";
    allUser.enabled = this.earlier == "" && admin;
    if (this.firstTargetEntry) {
        if (installer.value("AllUsers") == "true" && admin)
            allUser.checked = true;
        else
            perUser.checked = true;
        var earlierFolder = earlierValue(this.earlier, "InstallLocation");
        if (earlierFolder != "") {
            installer.setValue("TargetDir", earlierFolder);
            field.text = earlierFolder;
        }
        var customFolder = installer.value("CustomTargetDir");
        if (customFolder != "") {
            installer.setValue("TargetDir", customFolder);
            field.text = customFolder;
        }
        print("prevTargetDir : " + earlierFolder);
        print("customTargetDir : " + customFolder);
        this.firstTargetEntry = false;
    }
    if (this.silent) {
        if (!page.complete) {
            gui.rejectWithoutPrompt();
            return;
        }
        gui.clickButton(buttons.NextButton);
    }
};

Controller.prototype.extensionAssociationPageEntered = function () {
    print("extensionAssociationPageEntered");
    if (this.silent)
        gui.clickButton(buttons.CommitButton);
};

Controller.prototype.ReadyForInstallationPageCallback = function () {
    print("Controller::readyForInstallationPage");
    if (this.silent)
        gui.clickButton(buttons.CommitButton);
};

Controller.prototype.FinishedPageCallback = function () {
    print("Controller::finishedPage");
    if (this.silent)
        gui.clickButton(buttons.FinishButton);
};
