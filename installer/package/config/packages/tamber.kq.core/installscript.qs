// The main package: the product's files, then its registrations: the uninstall entry's mode
// and menu folder; for all users the file types, the product's class, the program identifiers
// and the event link module; always the URL schemes; the desktop entries of the launcher and
// of its compatible mode, and the programs that open the schemes and file types.

var kProductUUID = "{46090D42-12F5-457B-8729-9684B1A1917C}";
var kUninstallKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kProductUUID;

var kFileTypes = [
    ["jex", "application/jex", "JEXFile"],
    ["jex60", "application/jex60", "JEX60File"],
    ["jxe", "application/jxe", "JEXFileEx"],
    ["jxe60", "application/jxe60", "JEX60FileEx"],
    ["vesk", "application/vesk", "VESKFile"],
    ["vesk60", "application/vesk60", "VESK60File"],
    ["jexext", "application/jexext", "JEXFileEx"],
    ["jexkqv", "application/jexkqv", "JEXFileKQV"],
    ["jexkqc", "application/jexkqc", "JEXFileKQC"]
];
var kCommonProgIds = ["JEXFile", "JEXFileEx", "VESKFile"];
var kProductProgIds = ["JEX60File", "JEX60FileEx", "VESK60File", "JEXFileKQV", "JEXFileKQC"];
var kSchemes = ["jex", "jex-http", "jex-https", "norvane"];
// Files of this type open in the launcher's compatible mode.
var kCompatType = "application/jexkqc";

function put(key, name, text) {
    installer.setRegValue(key, name, "REG_SZ", text);
}

function Component() {
}

Component.prototype.writeProgId = function (progId, replace, launcher) {
    var key = "HKCR\\" + progId;
    var exists = installer.hasRegKey(key);
    if (exists && !replace) {
        print("progId '" + progId + "' is not updated.");
        return;
    }
    print((exists ? "updating progId '" : "creating progId '") + progId + "'");
    installer.deleteRegKey(key);
    var options = progId == "JEXFileKQC" ? "-compatNorvaneV " : "";
    installer.createRegKey(key);
    installer.createRegKey(key + "\\CLSID");
    put(key + "\\CLSID", "", kProductUUID);
    installer.createRegKey(key + "\\DefaultIcon");
    put(key + "\\DefaultIcon", "", launcher + ",2");
    installer.createRegKey(key + "\\shell");
    installer.createRegKey(key + "\\shell\\open");
    installer.createRegKey(key + "\\shell\\open\\command");
    put(key + "\\shell\\open\\command", "", "\"" + launcher + "\" " + options + "\"%1\"");
};

Component.prototype.registerFileTypes = function (launcher) {
    for (var i = 0; i < kFileTypes.length; ++i) {
        var ext = kFileTypes[i][0], mime = kFileTypes[i][1], progId = kFileTypes[i][2];
        var mimeKey = "HKCR\\MIME\\Database\\Content Type\\" + mime;
        installer.createRegKey(mimeKey);
        put(mimeKey, "", "");
        put(mimeKey, "Extension", "." + ext);
        var extKey = "HKCR\\." + ext;
        installer.createRegKey(extKey);
        put(extKey, "", progId);
        put(extKey, "Content Type", mime);
    }
    var classKey = "HKCR\\CLSID\\" + kProductUUID;
    installer.createRegKey(classKey);
    put(classKey, "", "JEX File");
    put(classKey, "AppID", kProductUUID);
    installer.createRegKey(classKey + "\\ProgId");
    put(classKey + "\\ProgId", "", "JEXFile");

    var replace = true;
    var associationPage = gui.pageWidgetByObjectName("DynamicExtensionAssociationPage");
    if (associationPage) {
        replace = gui.findChild(associationPage, "newVerRadio").checked;
        print("associatedNorvane : " + installer.value("AssociatedNorvane"));
        print("associatedNorvaneKQ : " + installer.value("AssociatedNorvaneKQ"));
    }
    print("updating common association");
    for (var c = 0; c < kCommonProgIds.length; ++c)
        this.writeProgId(kCommonProgIds[c], replace, launcher);
    print("updating KQ only association");
    for (var p = 0; p < kProductProgIds.length; ++p)
        this.writeProgId(kProductProgIds[p], replace, launcher);
};

Component.prototype.registerSchemes = function (launcher) {
    for (var i = 0; i < kSchemes.length; ++i) {
        var key = "HKCR\\" + kSchemes[i];
        installer.createRegKey(key);
        put(key, "", "URL:Norvane Protocol");
        put(key, "URL Protocol", "");
        installer.createRegKey(key + "\\DefaultIcon");
        put(key + "\\DefaultIcon", "", launcher + ",1");
        installer.createRegKey(key + "\\shell");
        put(key + "\\shell", "", "");
        installer.createRegKey(key + "\\shell\\open");
        put(key + "\\shell\\open", "", "");
        installer.createRegKey(key + "\\shell\\open\\command");
        put(key + "\\shell\\open\\command", "", "\"" + launcher + "\" \"%1\"");
    }
};

// The shared-mime-info package of the file types.
function mimePackage() {
    var xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (var i = 0; i < kFileTypes.length; ++i)
        xml += "  <mime-type type=\"" + kFileTypes[i][1] + "\">\n" +
               "    <comment>Norvane KQ " + kFileTypes[i][0] + " file</comment>\n" +
               "    <glob pattern=\"*." + kFileTypes[i][0] + "\"/>\n" +
               "  </mime-type>\n";
    return xml + "</mime-info>\n";
}

Component.prototype.createOperations = function () {
    component.createOperations();
    var target = installer.value("TargetDir");
    var allUsers = installer.value("AllUsers") == "true";
    var launcher = target + "/norvane";
    var data = installer.value("UserDataDir");
    var applications = data + "/applications";
    var uninstall = (allUsers ? "HKLM" : "HKCU") + kUninstallKey;

    var modePage = gui.pageWidgetByObjectName("DynamicInstallModePage");
    if (modePage) {
        installer.createRegKey(uninstall);
        put(uninstall, "InstallMode",
            gui.findChild(modePage, "internalDebugModeButton").checked ? "internal_debug" : "standard");
    }
    // The menu's entries are the desktop entries of the user's applications folder.
    installer.createRegKey(uninstall);
    put(uninstall, "StartMenuPath", applications);

    if (allUsers)
        this.registerFileTypes(launcher);
    this.registerSchemes(launcher);

    var schemeTypes = [];
    for (var s = 0; s < kSchemes.length; ++s)
        schemeTypes.push("x-scheme-handler/" + kSchemes[s]);
    var fileTypes = [];
    if (allUsers)
        for (var f = 0; f < kFileTypes.length; ++f)
            if (kFileTypes[f][1] != kCompatType)
                fileTypes.push(kFileTypes[f][1]);
    var mainTypes = schemeTypes.concat(fileTypes);
    component.addOperation("CreateShortcut", [applications + "/norvane.desktop", launcher, "Norvane KQ", "",
                                              mainTypes.join(";") + ";", "Runs Jex applications"]);
    component.addOperation("CreateShortcut", [applications + "/norvane-compat.desktop", launcher,
                                              "Norvane KQ (Norvane V compatible)", "-compatNorvaneV",
                                              allUsers ? kCompatType + ";" : "",
                                              "Runs Jex applications of Norvane V"]);
    if (allUsers) {
        component.addOperation("MimePackage", [data + "/mime", "norvane", mimePackage()]);
    }
    component.addOperation("DefaultHandler", ["norvane.desktop"].concat(mainTypes));
    if (allUsers) {
        component.addOperation("DefaultHandler", ["norvane-compat.desktop", kCompatType]);
        component.addOperation("RegisterModule", [target + "/libmerrow64.so"]);
    }
};
