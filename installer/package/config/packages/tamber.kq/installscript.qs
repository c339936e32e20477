// The first package: the pages of the installation mode and of the target user, and, when
// jex files open with another product, the page that chooses which one opens them.

var kProductUUID = "{46090D42-12F5-457B-8729-9684B1A1917C}";

var kProductNames = {
    "{46090D42-12F5-457B-8729-9684B1A1917C}": "Norvane KQ",
    "{5DA0D7A1-798F-4729-9CAA-9E0ECA2CC23C}": "Norvane KQ (32bit)",
    "{66E805B6-3AB9-45D6-832A-F5C2785FA8C9}": "Norvane V",
    "{0F6C2B8E-5D3A-4C1B-9E7F-2A4B6C8D0E12}": "Norvane 5",
    "{7A1D3E5F-9B2C-4D6E-8F0A-1B3C5D7E9F24}": "Norvane 4"
};

function productName(clsid) {
    var name = kProductNames[String(clsid).toUpperCase()];
    return name === undefined ? "unknown" : name;
}

// The program of an open command: the first quoted part, else the first run up to a blank.
function programOf(command) {
    var quoted = /^"([^"]*)"/.exec(command);
    if (quoted)
        return quoted[1];
    var plain = /^(\S+)/.exec(command);
    return plain ? plain[1] : "";
}

// The class of the product that opens files of this program identifier; empty for none.
function productOpening(progId) {
    var clsid = installer.getRegValue("HKCR\\" + progId + "\\CLSID", "");
    if (clsid === undefined || clsid === null || String(clsid) == "")
        return "";
    var command = installer.getRegValue("HKCR\\" + progId + "\\shell\\open\\command", "");
    var program = programOf(command === undefined || command === null ? "" : String(command));
    if (program == "" || !installer.fileExists(program))
        return "";
    return String(clsid);
}

function Component() {
    this.associated = productOpening("JEXFile");
    this.associatedKQ = productOpening("JEX60File");
    installer.addWizardPage(component, "InstallModePage", QInstaller.TargetDirectory);
    installer.addWizardPageItem(component, "SelectInstallUserForm", QInstaller.TargetDirectory);
    if (this.associated != "" && this.associated.toUpperCase() != kProductUUID) {
        installer.addWizardPage(component, "ExtensionAssociationPage", QInstaller.ReadyForInstallation);
        this.retranslateUi();
    }
}

Component.prototype.retranslateUi = function () {
    var page = gui.pageWidgetByObjectName("DynamicExtensionAssociationPage");
    if (!page)
        return;
    var name = productName(this.associated);
    page.title = page.title.replace("%BROWSER_ASSOCIATED%", name);
    page.subTitle = qsTranslate("ExtensionAssociationPage",
                                "The installer detected %BROWSER_ASSOCIATED% of another version related to JEX file.  " +
                                "Please select Norvane that opens JEX file.").replace("%BROWSER_ASSOCIATED%", name);
    gui.findChild(page, "curVerRadio").text = name;
    gui.findChild(page, "newVerRadio").text = productName(kProductUUID);
    gui.findChild(page, "newVerRadio").checked = true;
    installer.setValue("AssociatedNorvane", this.associated);
    installer.setValue("AssociatedNorvaneKQ", this.associatedKQ);
};
