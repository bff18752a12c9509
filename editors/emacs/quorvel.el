;;; quorvel.el --- Quorvel's findings in Emacs through eglot  -*- lexical-binding: t; -*-

;; Load it from your init file: (load "/path/to/quorvel.el"). quorvel-check must be on PATH.
;; Opening a commandmenu.txt starts eglot with `quorvel-check --lsp'.

;;; Code:

(require 'eglot)

(define-derived-mode commandmenu-mode prog-mode "CommandMenu"
  "Major mode for command menu files (commandmenu.txt) of Half-Life engine games."
  (setq-local comment-start "// ")
  (setq-local comment-start-skip "//+\\s-*"))

(add-to-list 'auto-mode-alist '("/commandmenu\\.txt\\'" . commandmenu-mode))
(add-to-list 'eglot-server-programs '(commandmenu-mode "quorvel-check" "--lsp"))
(add-hook 'commandmenu-mode-hook #'eglot-ensure)

(provide 'quorvel)
;;; quorvel.el ends here
