<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>InstallModePage</name>
    <message>
        <source>Select installation mode</source>
        <translation>インストールモードの選択</translation>
    </message>
    <message>
        <source>Please select your preferred installation mode.</source>
        <translation>インストールモードを選択してください。</translation>
    </message>
    <message>
        <source>Standard (Recommended)</source>
        <translation>標準 (推奨)</translation>
    </message>
    <message>
        <source>InternalDebug (testing module only)</source>
        <translation>内部デバッグ (テスト用モジュールのみ)</translation>
    </message>
    <message>
        <source>Install %APP_NAME_FULL%.</source>
        <translation>%APP_NAME_FULL% をインストールします。</translation>
    </message>
</context>
<context>
    <name>SelectInstallUserForm</name>
    <message>
        <source>Installation target user</source>
        <translation>インストール対象ユーザー</translation>
    </message>
    <message>
        <source>Anyone who uses this computer (all users) (RECOMMENDED)</source>
        <translation>このコンピューターを使用するすべてのユーザー (推奨)</translation>
    </message>
    <message>
        <source>Software is available from all users who use the computer.</source>
        <translation>コンピューターを使用するすべてのユーザーがソフトウェアを使用できます。</translation>
    </message>
    <message>
        <source>Only for me (currently logged in user)</source>
        <translation>自分のみ (現在ログインしているユーザー)</translation>
    </message>
    <message>
        <source>You can use the software only from the user who is currently operating.&lt;br&gt;&lt;i&gt;&lt;font color=&quot;red&quot;&gt;Note: There is no extension association in this mode.&lt;/font&gt;&lt;/i&gt;</source>
        <translation>現在操作しているユーザーのみがソフトウェアを使用できます。&lt;br&gt;&lt;i&gt;&lt;font color=&quot;red&quot;&gt;注意: このモードでは拡張子の関連付けは行われません。&lt;/font&gt;&lt;/i&gt;</translation>
    </message>
</context>
<context>
    <name>ExtensionAssociationPage</name>
    <message>
        <source>Extention Association</source>
        <translation>拡張子の関連付け</translation>
    </message>
    <message>
        <source>(New Version)</source>
        <translation>(新しいバージョン)</translation>
    </message>
    <message>
        <source>(Current Version)</source>
        <translation>(現在のバージョン)</translation>
    </message>
    <message>
        <source>When JEX file is double-clicked, a selected Norvane is start.</source>
        <translation>JEX ファイルをダブルクリックすると、選択した Norvane が起動します。</translation>
    </message>
    <message>
        <source>The installer detected %BROWSER_ASSOCIATED% of another version related to JEX file.  Please select Norvane that opens JEX file.</source>
        <translation>インストーラーは JEX ファイルに関連付けられた別のバージョンの %BROWSER_ASSOCIATED% を検出しました。 JEX ファイルを開く Norvane を選択してください。</translation>
    </message>
</context>
</TS>
