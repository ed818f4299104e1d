// Starts `tovalen lsp` for the story scripts and scene files of the open folder.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('tovalen').get('path') || 'tovalen';
  const server = { command, args: ['lsp'] };
  client = new LanguageClient('tovalen', 'Tovalen', server, {
    documentSelector: [
      { scheme: 'file', language: 'tovalen-story' },
      { scheme: 'file', pattern: '**/scene/default.scene.json' },
    ],
    // Pictures, sounds and the scene changed outside the editor: the game is read again
    synchronize: {
      fileEvents: vscode.workspace.createFileSystemWatcher('**/{scene,resources}/**'),
    },
  });
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
