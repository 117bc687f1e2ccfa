-- Profiles database: the one database that the launcher, the stock program,
-- the rights administration, the milk-subsidy switch-over and the maintenance
-- tools share on a site.
--
-- The runner creates the database (dialect 1, WIN1252, page size 8192, owner
-- TORVEL) and then runs these statements in order.
--
-- Keys: every generated key is drawn from the generator named GEN_ followed by
-- the key column, either by the caller through GETIDENT just before its insert,
-- or by the BEFORE INSERT trigger when the insert gives no key.
-- No foreign keys: each program deletes the dependent rows itself, and one of
-- them deletes a user before the display options of that user.

SET SQL DIALECT 1;

/* ------------------------------------------------------------------------ */
/* Tables                                                                   */
/* ------------------------------------------------------------------------ */

-- ETAB: one row per establishment, found by its code UAJ. A row created by
-- the installation tools has no academy (ACA_CODE 0) and no kind
-- (SIG_CODE ZZZ) until the establishment dialog of the stock program fills
-- its identity.
CREATE TABLE ETAB (
    ETAB_ID       INTEGER NOT NULL,
    UAJ           CHAR(8) NOT NULL,
    ACA_CODE      SMALLINT DEFAULT 0,
    SIG_CODE      VARCHAR(6) DEFAULT 'ZZZ',
    LIBELLE       VARCHAR(32),
    ADRESSE       VARCHAR(32),
    ADRESSE2      VARCHAR(32),
    CODEPOSTAL    INTEGER,
    VILLE         VARCHAR(26),
    TELEPHONE     VARCHAR(14),
    FAX           VARCHAR(14),
    MAIL          VARCHAR(50),
    COMPTABLE     VARCHAR(30),
    GESTIONNAIRE  VARCHAR(30),
    ORDONNATEUR   VARCHAR(30),
    TCOMPTABLE    VARCHAR(30),
    TGESTIONNAIRE VARCHAR(30),
    TORDONNATEUR  VARCHAR(30),
    CONSTRAINT PK_ETAB PRIMARY KEY (ETAB_ID),
    CONSTRAINT U_ETAB_UAJ UNIQUE (UAJ)
);

-- ACADEMIE: the academies an establishment may belong to. Code 0 stands for
-- no academy yet and is never offered in a list.
CREATE TABLE ACADEMIE (
    ACA_CODE SMALLINT NOT NULL,
    LIBELLE  VARCHAR(30),
    CONSTRAINT PK_ACADEMIE PRIMARY KEY (ACA_CODE)
);

-- SIGLE: the kinds of establishment (collège, lycée ...). ZZZ stands for
-- no kind yet and is never offered in a list.
CREATE TABLE SIGLE (
    SIG_CODE VARCHAR(6) NOT NULL,
    LIBELLE  VARCHAR(50),
    CONSTRAINT PK_SIGLE PRIMARY KEY (SIG_CODE)
);

-- DOMAINE: one row per application of the suite that can be installed
-- (GAL food stock, PRO profiles administration, other codes for the
-- non-food stocks). Delivered with the database: only the name is ever
-- changed afterwards. Identifiers 1 to 5 belong to the suite itself.
CREATE TABLE DOMAINE (
    DOMAINE_ID  INTEGER NOT NULL,
    COD_DOMAINE CHAR(3) NOT NULL,
    NOM_DOMAINE VARCHAR(50) NOT NULL,
    ICO_DOMAINE BLOB SUB_TYPE 0 SEGMENT SIZE 80 NOT NULL,
    CONSTRAINT PK_DOMAINE PRIMARY KEY (DOMAINE_ID),
    CONSTRAINT U_DOMAINE_COD UNIQUE (COD_DOMAINE)
);

-- INSTALLATION: one row per domain installed in an establishment, with the
-- paths of its database, program and help file and its installed version
-- (V0.0 marks a row that the version stamping removes).
CREATE TABLE INSTALLATION (
    INSTALLATION_ID INTEGER NOT NULL,
    ETAB_ID         INTEGER NOT NULL,
    DOMAINE_ID      INTEGER NOT NULL,
    FIC_BASE        VARCHAR(255) NOT NULL,
    FIC_EXE         VARCHAR(255) NOT NULL,
    FIC_AIDE        VARCHAR(255) NOT NULL,
    VERSION         VARCHAR(10) NOT NULL,
    CONSTRAINT PK_INSTALLATION PRIMARY KEY (INSTALLATION_ID),
    CONSTRAINT U_INSTALLATION UNIQUE (ETAB_ID, DOMAINE_ID)
);

-- UTILISATEUR: the users, shared by every establishment. Names and logins
-- are stored in upper case. MOT_DE_PASSE holds a salted password hash
-- (libsodium crypto_pwhash_str of the upper-cased password), never the
-- password itself. TORVEL is the administrator login.
CREATE TABLE UTILISATEUR (
    UTILISATEUR_ID INTEGER NOT NULL,
    NOM            VARCHAR(30) NOT NULL,
    PRENOM         VARCHAR(30) NOT NULL,
    LOGIN          VARCHAR(15) NOT NULL,
    MOT_DE_PASSE   VARCHAR(128) NOT NULL,
    CONSTRAINT PK_UTILISATEUR PRIMARY KEY (UTILISATEUR_ID),
    CONSTRAINT U_UTILISATEUR_LOGIN UNIQUE (LOGIN),
    CONSTRAINT U_UTILISATEUR_NOM UNIQUE (NOM, PRENOM)
);

-- UTI_ETAB: the establishments in which a user works.
CREATE TABLE UTI_ETAB (
    UTI_ETAB_ID    INTEGER NOT NULL,
    ETAB_ID        INTEGER NOT NULL,
    UTILISATEUR_ID INTEGER NOT NULL,
    CONSTRAINT PK_UTI_ETAB PRIMARY KEY (UTI_ETAB_ID),
    CONSTRAINT U_UTI_ETAB UNIQUE (UTILISATEUR_ID, ETAB_ID)
);

-- PARAM_AFFICH: the display options of a user, the same in every program
-- with a tool bar and a status bar: bars shown (O) or hidden (N), child
-- windows tiled horizontally (H) or vertically (V). A user without a row
-- gets both bars and horizontal tiling.
CREATE TABLE PARAM_AFFICH (
    UTILISATEUR_ID INTEGER NOT NULL,
    BARRE_OUTILS   CHAR(1) NOT NULL,
    BARRE_ETAT     CHAR(1) NOT NULL,
    MOSAIQUE       CHAR(1) NOT NULL,
    CONSTRAINT PK_PARAM_AFFICH PRIMARY KEY (UTILISATEUR_ID),
    CONSTRAINT C_PARAM_AFFICH_OUTILS CHECK (BARRE_OUTILS IN ('O', 'N')),
    CONSTRAINT C_PARAM_AFFICH_ETAT CHECK (BARRE_ETAT IN ('O', 'N')),
    CONSTRAINT C_PARAM_AFFICH_MOSAIQUE CHECK (MOSAIQUE IN ('H', 'V'))
);

-- PROFIL: the profiles. A profile belongs to no establishment: it covers
-- domains, and an establishment sees the profiles that cover one of its
-- installed domains. ADMINISTRATEUR is delivered and never changed.
CREATE TABLE PROFIL (
    PROFIL_ID  INTEGER NOT NULL,
    NOM_PROFIL VARCHAR(50) NOT NULL,
    CONSTRAINT PK_PROFIL PRIMARY KEY (PROFIL_ID),
    CONSTRAINT U_PROFIL_NOM UNIQUE (NOM_PROFIL)
);

-- PROFIL_DOMAINE: the domains that a profile covers.
CREATE TABLE PROFIL_DOMAINE (
    PROFIL_DOMAINE_ID INTEGER NOT NULL,
    PROFIL_ID         INTEGER NOT NULL,
    DOMAINE_ID        INTEGER NOT NULL,
    CONSTRAINT PK_PROFIL_DOMAINE PRIMARY KEY (PROFIL_DOMAINE_ID),
    CONSTRAINT U_PROFIL_DOMAINE UNIQUE (PROFIL_ID, DOMAINE_ID)
);

-- PROFIL_UTI: the profiles that a user holds in an establishment.
CREATE TABLE PROFIL_UTI (
    PROFIL_UTI_ID  INTEGER NOT NULL,
    PROFIL_ID      INTEGER NOT NULL,
    UTILISATEUR_ID INTEGER NOT NULL,
    ETAB_ID        INTEGER NOT NULL,
    CONSTRAINT PK_PROFIL_UTI PRIMARY KEY (PROFIL_UTI_ID),
    CONSTRAINT U_PROFIL_UTI UNIQUE (UTILISATEUR_ID, ETAB_ID, PROFIL_ID)
);

-- MENU: the menu items of the program of each domain, on two levels: the
-- top-level menus (MENU_PERE_ID empty) and the items directly under them.
-- NAME is the component name of the item, by which the programs look up
-- their rights. LL_MENU is the caption shown in the rights tree and RANG the
-- order among siblings. Delivered with the database: fixed keys, no
-- generator.
-- (Not to be mixed up with the dishes table MENU of a stock database.)
CREATE TABLE MENU (
    MENU_ID      INTEGER NOT NULL,
    DOMAINE_ID   INTEGER NOT NULL,
    MENU_PERE_ID INTEGER,
    LL_MENU      VARCHAR(50) NOT NULL,
    NAME         VARCHAR(50),
    RANG         SMALLINT,
    CONSTRAINT PK_MENU PRIMARY KEY (MENU_ID)
);
CREATE INDEX I_MENU_DOMAINE_NAME ON MENU (DOMAINE_ID, NAME);

-- DETAIL_PROFIL: the menu rights, one row per profile and menu item that the
-- profile may use. No row means no right. MAJ is kept empty.
CREATE TABLE DETAIL_PROFIL (
    DETAIL_PROFIL_ID INTEGER NOT NULL,
    PROFIL_ID        INTEGER NOT NULL,
    MENU_ID          INTEGER NOT NULL,
    MAJ              CHAR(1),
    CONSTRAINT PK_DETAIL_PROFIL PRIMARY KEY (DETAIL_PROFIL_ID),
    CONSTRAINT U_DETAIL_PROFIL UNIQUE (PROFIL_ID, MENU_ID)
);
CREATE INDEX I_DETAIL_PROFIL_MENU ON DETAIL_PROFIL (MENU_ID);

-- JETON_LANCEMENT: the one-time tokens with which the launcher starts a
-- module for a user in an establishment: the hash of the token (never the
-- token itself) and the moment it expires. The module deletes the row as it
-- reads it; the launcher purges expired rows.
CREATE TABLE JETON_LANCEMENT (
    EMPREINTE      CHAR(64) NOT NULL,
    UTILISATEUR_ID INTEGER NOT NULL,
    ETAB_ID        INTEGER NOT NULL,
    EXPIRATION     DATE NOT NULL,
    CONSTRAINT PK_JETON_LANCEMENT PRIMARY KEY (EMPREINTE)
);

-- ERREUR: the message catalogue of the launcher and the rights
-- administration. The text of a code is LIB1, LIB2 and LIB3 on three lines.
-- Families: GENE general errors, GENI general questions, PROE errors and
-- PROI information of the profiles programs.
CREATE TABLE ERREUR (
    COD  VARCHAR(12) NOT NULL,
    LIB1 CHAR(80) NOT NULL,
    LIB2 CHAR(80),
    LIB3 CHAR(80),
    CONSTRAINT PK_ERREUR PRIMARY KEY (COD)
);

/* ------------------------------------------------------------------------ */
/* Generators, key triggers and GETIDENT                                    */
/* ------------------------------------------------------------------------ */

CREATE GENERATOR GEN_ETAB_ID;
CREATE GENERATOR GEN_DOMAINE_ID;
CREATE GENERATOR GEN_INSTALLATION_ID;
CREATE GENERATOR GEN_UTILISATEUR_ID;
CREATE GENERATOR GEN_UTI_ETAB_ID;
CREATE GENERATOR GEN_PROFIL_ID;
CREATE GENERATOR GEN_PROFIL_DOMAINE_ID;
CREATE GENERATOR GEN_PROFIL_UTI_ID;
CREATE GENERATOR GEN_DETAIL_PROFIL_ID;

-- Raised by GETIDENT for a name that is not one of our generators.
CREATE EXCEPTION E_GENERATEUR_INCONNU 'Générateur inconnu';

SET TERM ^ ;

CREATE TRIGGER ETAB_BI FOR ETAB ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.ETAB_ID IS NULL) THEN NEW.ETAB_ID = GEN_ID(GEN_ETAB_ID, 1); END^

CREATE TRIGGER DOMAINE_BI FOR DOMAINE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.DOMAINE_ID IS NULL) THEN NEW.DOMAINE_ID = GEN_ID(GEN_DOMAINE_ID, 1); END^

CREATE TRIGGER INSTALLATION_BI FOR INSTALLATION ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.INSTALLATION_ID IS NULL) THEN NEW.INSTALLATION_ID = GEN_ID(GEN_INSTALLATION_ID, 1); END^

CREATE TRIGGER UTILISATEUR_BI FOR UTILISATEUR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.UTILISATEUR_ID IS NULL) THEN NEW.UTILISATEUR_ID = GEN_ID(GEN_UTILISATEUR_ID, 1); END^

CREATE TRIGGER UTI_ETAB_BI FOR UTI_ETAB ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.UTI_ETAB_ID IS NULL) THEN NEW.UTI_ETAB_ID = GEN_ID(GEN_UTI_ETAB_ID, 1); END^

CREATE TRIGGER PROFIL_BI FOR PROFIL ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.PROFIL_ID IS NULL) THEN NEW.PROFIL_ID = GEN_ID(GEN_PROFIL_ID, 1); END^

CREATE TRIGGER PROFIL_DOMAINE_BI FOR PROFIL_DOMAINE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.PROFIL_DOMAINE_ID IS NULL) THEN NEW.PROFIL_DOMAINE_ID = GEN_ID(GEN_PROFIL_DOMAINE_ID, 1); END^

CREATE TRIGGER PROFIL_UTI_BI FOR PROFIL_UTI ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.PROFIL_UTI_ID IS NULL) THEN NEW.PROFIL_UTI_ID = GEN_ID(GEN_PROFIL_UTI_ID, 1); END^

CREATE TRIGGER DETAIL_PROFIL_BI FOR DETAIL_PROFIL ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.DETAIL_PROFIL_ID IS NULL) THEN NEW.DETAIL_PROFIL_ID = GEN_ID(GEN_DETAIL_PROFIL_ID, 1); END^

-- GETIDENT: the next value of the generator named E_GENERATEUR (for example
-- GEN_PROFIL_ID), in S_IDENT. The name must be one of the generators of this
-- database before it goes into the statement, so no other text can reach
-- it. An unknown name raises E_GENERATEUR_INCONNU.
CREATE PROCEDURE GETIDENT (E_GENERATEUR VARCHAR(31))
RETURNS (S_IDENT INTEGER)
AS
DECLARE VARIABLE NOM VARCHAR(31);
BEGIN
  NOM = UPPER(TRIM(E_GENERATEUR));
  IF (NOT EXISTS (SELECT 1 FROM RDB$GENERATORS
                  WHERE RDB$GENERATOR_NAME = :NOM
                    AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0)) THEN
    EXCEPTION E_GENERATEUR_INCONNU 'Générateur inconnu : ' || COALESCE(NOM, '');
  EXECUTE STATEMENT 'SELECT GEN_ID(' || NOM || ', 1) FROM RDB$DATABASE'
    INTO :S_IDENT;
END^

SET TERM ; ^

/* ------------------------------------------------------------------------ */
/* Delivered rows                                                           */
/* ------------------------------------------------------------------------ */

-- Academies, by their national code. Code 0 is the placeholder of a new
-- establishment. Codes up to 27 are mainland France and Corsica, codes from
-- 28 up are overseas (28 is La Réunion).
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (0, 'Non renseignée');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (1, 'Paris');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (2, 'Aix-Marseille');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (3, 'Besançon');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (4, 'Bordeaux');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (5, 'Caen');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (6, 'Clermont-Ferrand');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (7, 'Dijon');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (8, 'Grenoble');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (9, 'Lille');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (10, 'Lyon');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (11, 'Montpellier');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (12, 'Nancy-Metz');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (13, 'Poitiers');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (14, 'Rennes');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (15, 'Strasbourg');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (16, 'Toulouse');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (17, 'Nantes');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (18, 'Orléans-Tours');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (19, 'Reims');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (20, 'Amiens');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (21, 'Rouen');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (22, 'Limoges');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (23, 'Nice');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (24, 'Créteil');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (25, 'Versailles');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (27, 'Corse');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (28, 'La Réunion');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (31, 'Martinique');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (32, 'Guadeloupe');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (33, 'Guyane');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (40, 'Nouvelle-Calédonie');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (41, 'Polynésie française');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (42, 'Wallis-et-Futuna');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (43, 'Mayotte');
INSERT INTO ACADEMIE (ACA_CODE, LIBELLE) VALUES (44, 'Saint-Pierre-et-Miquelon');

-- Kinds of establishment. ZZZ is the placeholder of a new establishment.
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('CLG', 'Collège');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('EREA', 'Établissement régional d''enseignement adapté');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('ERPD', 'École régionale du premier degré');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('LEGTA', 'Lycée général et technologique agricole');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('LGT', 'Lycée général et technologique');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('LP', 'Lycée professionnel');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('LPA', 'Lycée professionnel agricole');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('LPO', 'Lycée polyvalent');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('LYC', 'Lycée');
INSERT INTO SIGLE (SIG_CODE, LIBELLE) VALUES ('ZZZ', 'Non renseigné');

-- Domains. The profiles administration keeps identifier 1 (its own version
-- is left out of the version stamping checks), the food stock 2. The icons
-- are 32 x 32 PNG pictures. The generator stands at 5 so that a domain added
-- later gets an identifier above those of the suite, and can be renamed.
INSERT INTO DOMAINE (DOMAINE_ID, COD_DOMAINE, NOM_DOMAINE, ICO_DOMAINE)
VALUES (1, 'PRO', 'Gestion des Profils', x'89504E470D0A1A0A0000000D4948445200000020000000200806000000737A7AF40000006F4944415478DA6360C00144530FFCA72666200650DB52921C432FCBB13A82DE96633862643B60A02C873B625038001740574CA93A6C7A461D80E1005C06D142DDA803E89206461D40511A20D7E051070C2A075054128E1C078C364806D401A3ADE241E18001EF9A0D8ACEE94075CF01830343C9B416C7100000000049454E44AE426082');
INSERT INTO DOMAINE (DOMAINE_ID, COD_DOMAINE, NOM_DOMAINE, ICO_DOMAINE)
VALUES (2, 'GAL', 'Gestion Alimentaire', x'89504E470D0A1A0A0000000D4948445200000020000000200806000000737A7AF4000000754944415478DA6360C001F46A8DFE5313331003A86D29498EA197E5581D416FCB311C31B21D305096C31D31281C400C40D748AEDCA803083A009F625CEAD0C5471D403507E033185F5A1975005D1C30E06960F83A809CB82537AD8C3A60F0B40746B603465BC583C20103DE351B149DD381EA9E030077611FE80F4D7E650000000049454E44AE426082');
SET GENERATOR GEN_DOMAINE_ID TO 5;

-- The administrator login and its profile. The profile covers the domain
-- PRO, so that the launcher offers the rights administration to TORVEL
-- wherever it is installed (the rights administration itself never links a
-- profile to PRO). The installation tools attach TORVEL to each
-- establishment with this profile.
INSERT INTO UTILISATEUR (UTILISATEUR_ID, NOM, PRENOM, LOGIN, MOT_DE_PASSE)
VALUES (1, 'TORVEL', 'ADMINISTRATEUR', 'TORVEL',
        '$argon2id$v=19$m=65536,t=2,p=1$xu2F2LlzvYB1wJG+AnVwQQ$IF3ggowe0dpv2bqk3Afwaeqb0l1MPJOUsUK1fTFTTBM');
SET GENERATOR GEN_UTILISATEUR_ID TO 1;

INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (1, 'ADMINISTRATEUR');
SET GENERATOR GEN_PROFIL_ID TO 1;

INSERT INTO PROFIL_DOMAINE (PROFIL_DOMAINE_ID, PROFIL_ID, DOMAINE_ID) VALUES (1, 1, 1);
SET GENERATOR GEN_PROFIL_DOMAINE_ID TO 1;

-- Menu of the food stock program (domain 2): the top-level menus and the
-- items directly under them, separators left out: the items whose
-- visibility the rights pass of the program settles. Captions are written
-- without their access-key ampersand.
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (1, 2, NULL, 'Fichier', 'mitFichier', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (2, 2, 1, 'Activités', 'mitFActivite', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (3, 2, 1, 'Articles', 'mitFArticle', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (4, 2, 1, 'Changer date de travail', 'mitFChangerdatedetravail', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (5, 2, 1, 'Quitter', 'mitFQuitter', 4);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (6, 2, NULL, 'Gestion', 'mitGestion', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (7, 2, 6, 'Stock', 'mitGStock', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (8, 2, 6, 'Achats', 'mitGAchats', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (9, 2, 6, 'Dotations', 'mitGDotations', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (10, 2, NULL, 'Voir', 'mitVoir', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (11, 2, 10, 'Stock', 'mitVStock', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (12, 2, 10, 'Achats', 'mitVAchat', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (13, 2, 10, 'Dotations', 'mitVDotations', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (14, 2, 10, 'Onilait', 'mitVOnilait', 4);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (15, 2, NULL, 'Paramètres', 'mitParametres', 4);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (16, 2, 15, 'Etablissement', 'mitPEtablissement', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (17, 2, 15, 'Périodes', 'mitPPeriodes', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (18, 2, 15, 'Catégories', 'mitPCategories', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (19, 2, 15, 'Effectifs', 'mitPEffectifs', 4);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (20, 2, 15, 'Taxes', 'mitPTaxes', 5);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (21, 2, 15, 'Localisations', 'mitPLocalisations', 6);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (22, 2, 15, 'Unités de mesure', 'mitPUnitemesure', 7);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (23, 2, 15, 'Justificatifs', 'mitPJustificatifs', 8);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (24, 2, 15, 'Natures de sortie', 'mitPNaturesortie', 9);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (25, 2, 15, 'Montants aide Onilait', 'mitPMontantsaideOnilait', 10);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (26, 2, NULL, 'Outils', 'mitOutils', 5);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (27, 2, 26, 'Traitement fin d''année', 'mitOFinannee', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (28, 2, 26, 'Historique Mouvements', 'mitOHistoriquemouvements', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (29, 2, 26, 'Contrôle cohérence de la base', 'mitOControlecoherence', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (30, 2, 26, 'Extractions KEMBAL', 'mitOExtractionsKEMBAL', 4);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (31, 2, NULL, 'Affichage', 'mitAffichage', 6);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (32, 2, 31, 'Barre d''outils', 'mitABarreoutils', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (33, 2, 31, 'Barre d''état', 'mitABarreetat', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (34, 2, 31, 'Options', 'mitAOptions', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (35, 2, NULL, 'Fenêtre', 'mitFenetre', 7);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (36, 2, 35, 'Cascade', 'mitNCascade', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (37, 2, 35, 'Mosaïque', 'mitNMosaique', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (38, 2, 35, 'Fermer', 'mitNFermer', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (39, 2, 35, 'Tout fermer', 'mitNToutfermer', 4);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (40, 2, NULL, '?', 'mitAide', 8);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (41, 2, 40, 'Rubrique d''aide', 'mitARubriquedaideTORVEL', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (42, 2, 40, 'Documentations PDF', 'mitADocumentationsPDF', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (43, 2, 40, 'A propos de ...', 'mitAAproposdeTORVEL', 3);

-- Menu of the rights administration (domain 1), as its own nomenclature
-- export lists it. Shown in the rights tree only, never editable there.
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (501, 1, NULL, 'Fichier', 'Fichier', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (502, 1, 501, 'Droits d''accès', 'Droits_acces', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (503, 1, 501, 'Profils', 'Profils', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (504, 1, NULL, 'Affichage', 'Affichage', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (505, 1, 504, 'Barre d''outils', 'Barredoutils', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (506, 1, 504, 'Barre d''état', 'Barredetat', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (507, 1, 504, 'Options ...', 'Options', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (508, 1, NULL, 'Fenêtre', 'Fenetre', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (509, 1, 508, 'Cascade', 'Cascade', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (510, 1, 508, 'Mosaïque', 'Mosaique', 2);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (511, 1, 508, 'Fermer', 'Fermer', 3);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (512, 1, 508, 'Tout fermer', 'Fermertout', 4);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (513, 1, NULL, '?', 'Aide', 4);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (514, 1, 513, 'rubriques d''aide', 'rubriquesdaide', 1);
INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) VALUES (515, 1, 513, 'A propos de ...', 'Aproposde', 2);

-- Message catalogue. An error says what failed on its first line. The
-- rollback messages (GENE0001 to GENE0004) follow the error of the failed
-- statement.
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('GENE0001XXXX',
  'L''ajout des données dans la base PROFILS a échoué.',
  'L''opération a été annulée : aucune modification n''a été enregistrée.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('GENE0002XXXX',
  'La mise à jour des données dans la base PROFILS a échoué.',
  'L''opération a été annulée : aucune modification n''a été enregistrée.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('GENE0003XXXX',
  'La suppression des données dans la base PROFILS a échoué.',
  'L''opération a été annulée : aucune donnée n''a été supprimée.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('GENE0004XXXX',
  'Une erreur est survenue lors de l''accès à la base PROFILS.',
  'L''opération en cours a été annulée.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('GENE0005XXXX',
  'Impossible de lire les domaines installés dans l''établissement.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('GENI0001XXXX',
  'Voulez-vous quitter l''application ?', NULL, NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('GENI0002XXXX',
  'Les modifications effectuées n''ont pas été enregistrées.',
  'Voulez-vous fermer sans enregistrer ?', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0001XXXX',
  'Impossible de lire les profils de l''établissement.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0002XXXX',
  'Impossible de lire les profils de l''utilisateur dans l''établissement.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0003XXXX',
  'Impossible de supprimer les profils de l''utilisateur dans l''établissement.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0004XXXX',
  'Impossible de supprimer le rattachement de l''utilisateur à l''établissement',
  'ou de compter les établissements de l''utilisateur.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0005XXXX',
  'Impossible de supprimer l''utilisateur.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0006XXXX',
  'Impossible de supprimer les options d''affichage de l''utilisateur.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0007XXXX',
  'Impossible de lire les établissements de l''utilisateur',
  'ou ses profils dans l''établissement.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0008XXXX',
  'Impossible d''attribuer le profil à l''utilisateur.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0009XXXX',
  'Impossible de supprimer les domaines associés au profil.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0010XXXX',
  'Impossible de supprimer les droits d''accès aux menus du profil.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0011XXXX',
  'Impossible de supprimer l''attribution du profil aux utilisateurs.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0012XXXX',
  'Impossible de supprimer le profil.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0013XXXX',
  'Impossible de lire la liste des utilisateurs.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0014XXXX',
  'Impossible de lire la liste des domaines.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0015XXXX',
  'Impossible de lire les options de menu du domaine.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0016XXXX',
  'Impossible de lire un droit d''accès du profil.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0017XXXX',
  'Impossible d''enregistrer un droit d''accès du profil.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0018XXXX',
  'Impossible de supprimer un droit d''accès du profil.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0020XXXX',
  'Impossible de compter les droits d''accès du profil dans le domaine.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0021XXXX',
  'Impossible de lire la liste des profils de l''établissement.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0023XXXX',
  'Impossible de créer le profil.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0024XXXX',
  'Impossible d''associer le profil au domaine.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0025XXXX',
  'Impossible de lire le profil ou de vérifier que son nom est unique.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0026XXXX',
  'Impossible de renommer le profil.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0027XXXX',
  'Impossible de vérifier l''association du profil au domaine.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0028XXXX',
  'Impossible de supprimer l''association du profil au domaine.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0029XXXX',
  'Impossible de supprimer les droits d''accès du profil dans le domaine.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0031XXXX',
  'Impossible de créer l''utilisateur.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0032XXXX',
  'Impossible de créer les options d''affichage de l''utilisateur.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0033XXXX',
  'Impossible de mettre à jour l''utilisateur.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0034XXXX',
  'Impossible de reporter les profils de l''utilisateur sur un autre utilisateur.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0035XXXX',
  'Impossible de rattacher l''utilisateur à l''établissement.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0036XXXX',
  'Aucun profil n''a été trouvé, ou la liste des profils est illisible.',
  'La fenêtre de gestion des profils va se fermer.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0037XXXX',
  'Impossible de rechercher les domaines portant ce nom.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0038XXXX',
  'Impossible de renommer le domaine.',
  'Retentez votre demande.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROE0039XXXX',
  'Impossible de lire les options d''affichage de l''utilisateur.',
  'L''application va se terminer.',
  'Si l''erreur se reproduit, contactez votre B.O.M.U.');
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0001XXXX',
  'Aucun profil n''est disponible dans cet établissement.',
  'Créez d''abord un profil associé à un domaine installé.', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0002XXXX',
  'Aucun domaine n''est installé dans cet établissement',
  'ou associé à ce profil.', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0003XXXX',
  'Aucun profil n''existe pour cet établissement.', NULL, NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0005XXXX',
  'Un utilisateur ayant le même login existe déjà dans cet établissement.',
  NULL, NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0006XXXX',
  'Un utilisateur de même nom et de même prénom',
  'existe déjà dans cet établissement.', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0007XXXX',
  'Le profil ADMINISTRATEUR ne peut pas être supprimé.', NULL, NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0008XXXX',
  'Le profil ADMINISTRATEUR ne peut pas être modifié.', NULL, NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0009XXXX',
  'Le nom du profil doit être renseigné.', NULL, NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0010XXXX',
  'Au moins un domaine doit être associé au profil.',
  'Cochez le ou les domaines du profil.', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI011XXXX',
  'Un autre profil porte déjà ce nom.',
  'Saisissez un autre nom de profil.', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0012XXXX',
  'Le login ne doit contenir que des lettres et des chiffres, sans espace.',
  NULL, NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0013XXXX',
  'Caractère(s) invalide(s) dans le mot de passe. Valeurs autorisées :',
  'les lettres, les chiffres et les tirets ''-'' ou ''_''.', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0014XXXX',
  'Le mot de passe et sa confirmation sont différents.',
  'Recommencez votre saisie.', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0015XXXX',
  'Un domaine portant ce nom existe déjà.',
  'Saisissez un autre nom de domaine.', NULL);
INSERT INTO ERREUR (COD, LIB1, LIB2, LIB3) VALUES ('PROI0016XXXX',
  'Confirmez-vous la modification du nom du domaine ?', NULL, NULL);

COMMIT;
