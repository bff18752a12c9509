// Starts quorvel-check --lsp for command menu files: findings as you type, hover on a button, the menu tree
// in the outline, folding of submenus.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate() {
    // Machine-scoped: a folder that is opened cannot name another program to run.
    const command = vscode.workspace.getConfiguration('quorvel').get('path') || 'quorvel-check';
    client = new LanguageClient(
        'quorvel',
        'Quorvel',
        { command, args: ['--lsp'] },
        { documentSelector: [{ language: 'commandmenu' }] });
    return client.start();
}

function deactivate() {
    return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
