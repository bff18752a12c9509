" Quorvel in Vim with ALE: findings as you type and hover on a button.
" Put this file in ~/.vim/plugin/ (ALE must be installed); quorvel-check must be on PATH.
augroup quorvel_commandmenu
    autocmd!
    autocmd BufRead,BufNewFile commandmenu.txt setfiletype commandmenu
augroup END

call ale#linter#Define('commandmenu', {
\   'name': 'quorvel',
\   'lsp': 'stdio',
\   'executable': 'quorvel-check',
\   'command': '%e --lsp',
\   'project_root': {buffer -> fnamemodify(bufname(buffer), ':p:h')},
\})
