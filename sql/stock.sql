-- Stock database: one per establishment and domain.
--
-- Applied once on a freshly created database (dialect 1, default character
-- set WIN1252, owner TORVEL). Creates every table, key, generator and key
-- trigger, then writes the rows a new database is delivered with.
--
-- Conventions:
--   * Dates are TIMESTAMP, the type a dialect-1 DATE stands for (written
--     out to spare the "DATE is now called TIMESTAMP" warning). The
--     programs store midnight.
--   * Flags are one character, 'O' (yes) or 'N' (no).
--   * A generated key is drawn by the BEFORE INSERT trigger of its table
--     only when the insert leaves it NULL, so a key read from the generator
--     beforehand is kept as given.
--   * No foreign keys: the programs check references themselves and delete
--     related rows in their own order, across separate transactions.

SET SQL DIALECT 1;

/* ======================================================================
   Parameters and establishment
   ====================================================================== */

-- PARAMETRE: the single row of parameters of the exercise year (year,
-- working date, period bounds, decimals, default VAT). PAR_ANNEE stays
-- empty until the first start fills it, so it is nullable and the table
-- has no key.
CREATE TABLE PARAMETRE (
    PAR_ANNEE          SMALLINT,
    PAR_DEBUTANNEE     CHAR(1),
    PAR_DATETRAVAIL    TIMESTAMP,
    PAR_PERIODE1DEBUT  TIMESTAMP,
    PAR_PERIODE1FIN    TIMESTAMP,
    PAR_PERIODE2DEBUT  TIMESTAMP,
    PAR_PERIODE2FIN    TIMESTAMP,
    PAR_PERIODE3DEBUT  TIMESTAMP,
    PAR_PERIODE3FIN    TIMESTAMP,
    PAR_NBDEC          SMALLINT,
    TVA_ID             INTEGER,
    PAR_RENUM          CHAR(1),
    PAR_SAUVECONFIG    CHAR(1),
    PAR_DATEEFF        TIMESTAMP,
    PAR_DATEINV        TIMESTAMP,
    PAR_ACHATM         NUMERIC(9,2),
    PAR_ACHATP         NUMERIC(9,2)
);

-- ETABLISSEMENT: the single row of stock settings of the establishment
-- (valuation mode, current activity, stock values, purchasing data,
-- delivery hours, class-3 account, standard breakfast).
CREATE TABLE ETABLISSEMENT (
    ETA_CODE           CHAR(8) NOT NULL,
    ETA_CVS            VARCHAR(1),
    ACT_ID             SMALLINT NOT NULL,
    ETA_RECUP          CHAR(1),
    ETA_STOCKTTCINI    DOUBLE PRECISION,
    ETA_STOCKPMP       DOUBLE PRECISION,
    ETA_STOCKDP        DOUBLE PRECISION,
    ETA_ENTREE_ED      DOUBLE PRECISION,
    ETA_ENTREE_NED     DOUBLE PRECISION,
    ETA_NOFCONSAUTRE   SMALLINT,
    ETA_NBFAC          SMALLINT,
    ETA_CHAPITRE       CHAR(3),
    ETA_COMPTE         INTEGER,
    ETA_DIFFUSION      VARCHAR(30),
    ETA_LIVRAISON      VARCHAR(30),
    ETA_HORAIRES1      VARCHAR(30),
    ETA_HORAIRES2      VARCHAR(30),
    ETA_HORAIRES3      VARCHAR(30),
    ETA_HORAIRES4      VARCHAR(30),
    ETA_HORAIRES5      VARCHAR(30),
    ETA_HORAIRES6      VARCHAR(30),
    ETA_HORAIRES7      VARCHAR(30),
    ETA_NUMCPT3        INTEGER,
    ETA_LIBELLECPT3    VARCHAR(20),
    ETA_PETITDEJ1      VARCHAR(40),
    ETA_PETITDEJ2      VARCHAR(40),
    ETA_PETITDEJ3      VARCHAR(40),
    ETA_PETITDEJ4      VARCHAR(40),
    ETA_PETITDEJ5      VARCHAR(40),
    ETA_PETITDEJ6      VARCHAR(40),
    CONSTRAINT PK_ETABLISSEMENT PRIMARY KEY (ETA_CODE)
);

-- ACTIVITE: the activities of the catering service with their exit totals,
-- budget figures and edition dates. Activity 1 is the food management and
-- is never closed.
CREATE TABLE ACTIVITE (
    ACT_ID                SMALLINT NOT NULL,
    ACT_LIBELLE           VARCHAR(20),
    ACT_SORTIEALIM        DOUBLE PRECISION,
    ACT_SORTIEAUTRE       DOUBLE PRECISION,
    ACT_MOIS              SMALLINT,
    ACT_CREDITBUDNET      DOUBLE PRECISION,
    ACT_RECETTENET        DOUBLE PRECISION,
    ACT_CREDITBUDTHE      DOUBLE PRECISION,
    ACT_DIFFBUDREC        DOUBLE PRECISION,
    ACT_BUDNOUJOUR        DOUBLE PRECISION,
    ACT_DATEPURGE         TIMESTAMP,
    ACT_DATEEDENTREE      TIMESTAMP,
    ACT_DATEEDSORTIE      TIMESTAMP,
    ACT_DATEEDAJUSTEMENT  TIMESTAMP,
    CONSTRAINT PK_ACTIVITE PRIMARY KEY (ACT_ID)
);

/* ======================================================================
   Reference data
   ====================================================================== */

-- UNITE: units of measure of the articles.
CREATE TABLE UNITE (
    UNI_ID       INTEGER NOT NULL,
    UNI_LIBELLE  VARCHAR(10) NOT NULL,
    CONSTRAINT PK_UNITE PRIMARY KEY (UNI_ID),
    CONSTRAINT U_UNI_LIBELLE UNIQUE (UNI_LIBELLE)
);

-- LOCALISATION: storage locations of the articles.
CREATE TABLE LOCALISATION (
    LOC_ID       INTEGER NOT NULL,
    LOC_LIBELLE  VARCHAR(20) NOT NULL,
    CONSTRAINT PK_LOCALISATION PRIMARY KEY (LOC_ID),
    CONSTRAINT U_LOC_LIBELLE UNIQUE (LOC_LIBELLE)
);

-- TAXE: VAT rates and taxes in percent. Row 1 is permanent: it cannot be
-- deleted and is the fallback default VAT.
CREATE TABLE TAXE (
    TAX_ID       INTEGER NOT NULL,
    TAX_LIBELLE  VARCHAR(10) NOT NULL,
    TAX_TAUX     NUMERIC(4,2),
    CONSTRAINT PK_TAXE PRIMARY KEY (TAX_ID),
    CONSTRAINT U_TAX_LIBELLE UNIQUE (TAX_LIBELLE)
);

-- TAXEM: taxes as an amount per unit of stock.
CREATE TABLE TAXEM (
    TXM_ID       INTEGER NOT NULL,
    TXM_LIBELLE  VARCHAR(10) NOT NULL,
    TXM_TAUX     DOUBLE PRECISION,
    CONSTRAINT PK_TAXEM PRIMARY KEY (TXM_ID)
);

-- NATURESORTIE: natures of exit, movements keep the label itself.
CREATE TABLE NATURESORTIE (
    NAT_LIBELLE  VARCHAR(25) NOT NULL,
    CONSTRAINT PK_NATURESORTIE PRIMARY KEY (NAT_LIBELLE)
);

-- JUSTIFICATIF: standard justifications copied into corrections.
CREATE TABLE JUSTIFICATIF (
    JUS_LIBELLE  VARCHAR(30) NOT NULL,
    CONSTRAINT PK_JUSTIFICATIF PRIMARY KEY (JUS_LIBELLE)
);

-- ONILAIT: milk-subsidy categories (code, label, unit, aid per unit) and
-- the quantities counted per period and kind (T all consumers,
-- B beneficiaries, R without subsidy). LAI_REGL 'O' marks a regulated
-- category. LAI_CODE, LAI_MONTANT and LAI_REGL come last in the column
-- order, as in every database converted to the current category list.
CREATE TABLE ONILAIT (
    LAI_ID       INTEGER NOT NULL,
    LAI_LIBELLE  VARCHAR(75),
    LAI_UNITE    VARCHAR(7),
    LAI_QTETP1   DOUBLE PRECISION,
    LAI_QTEBP1   DOUBLE PRECISION,
    LAI_QTERP1   DOUBLE PRECISION,
    LAI_QTETP2   DOUBLE PRECISION,
    LAI_QTEBP2   DOUBLE PRECISION,
    LAI_QTERP2   DOUBLE PRECISION,
    LAI_QTETP3   DOUBLE PRECISION,
    LAI_QTEBP3   DOUBLE PRECISION,
    LAI_QTERP3   DOUBLE PRECISION,
    LAI_CODE     VARCHAR(6) NOT NULL,
    LAI_MONTANT  NUMERIC(10,5) NOT NULL,
    LAI_REGL     CHAR(1),
    CONSTRAINT PK_ONILAIT PRIMARY KEY (LAI_ID),
    CONSTRAINT U_LAI_CODE UNIQUE (LAI_CODE)
);

-- VERSIONS_BASE: schema version of the stock database, one row. '5.0' is
-- the finished milk-subsidy category switch-over, '9.x' marks a switch-over
-- in progress. The start-up looks for the PK_VERSIONS_BASE constraint.
CREATE TABLE VERSIONS_BASE (
    VERSION  CHAR(10) NOT NULL,
    CONSTRAINT PK_VERSIONS_BASE PRIMARY KEY (VERSION)
);

/* ======================================================================
   Articles and suppliers
   ====================================================================== */

-- ARTICLE: stock articles with their taxes, prices, stock quantity and the
-- quantities bought and moved this year and last year. LAI_ID 0 or NULL:
-- not a milk-subsidy article.
CREATE TABLE ARTICLE (
    ART_ID           INTEGER NOT NULL,
    ART_CODE         VARCHAR(6),
    ART_TYPE         CHAR(1),
    ART_LIBELLE      VARCHAR(30),
    UNI_ID           INTEGER NOT NULL,
    FOU_ID           INTEGER,
    ART_REFFOU       VARCHAR(13),
    LAI_ID           INTEGER,
    ART_EQM          DOUBLE PRECISION,
    ART_OBSERVATION  VARCHAR(20),
    LOC_ID           INTEGER,
    TVA_ID           INTEGER NOT NULL,
    TAX_ID           INTEGER,
    TXM_ID           INTEGER,
    ART_PMP          DOUBLE PRECISION,
    ART_DP           DOUBLE PRECISION,
    ART_STOCKMINI    DOUBLE PRECISION,
    ART_STOCKQTE     DOUBLE PRECISION,
    ART_QTEGC        DOUBLE PRECISION,
    ART_QTEAM        DOUBLE PRECISION,
    ART_QTEAUTRE     DOUBLE PRECISION,
    ART_QTELAIT      DOUBLE PRECISION,
    ART_QTEENTREE    DOUBLE PRECISION,
    ART_QTESORTIE    DOUBLE PRECISION,
    ART_AVQTEGC      DOUBLE PRECISION,
    ART_AVQTEAM      DOUBLE PRECISION,
    ART_AVQTEAUTRE   DOUBLE PRECISION,
    ART_AVQTELAIT    DOUBLE PRECISION,
    ART_TOTAL        DOUBLE PRECISION,
    CONSTRAINT PK_ARTICLE PRIMARY KEY (ART_ID),
    CONSTRAINT U_ART_CODE UNIQUE (ART_CODE),
    CONSTRAINT U_ART_LIBELLE UNIQUE (ART_LIBELLE)
);

-- FOURNISSEUR: suppliers, their contact details, turnover of the year and
-- delivery days (Monday to Sunday).
CREATE TABLE FOURNISSEUR (
    FOU_ID          INTEGER NOT NULL,
    FOU_LIBELLE     VARCHAR(32),
    FOU_ADRESSE     VARCHAR(32),
    FOU_ADRESSE2    VARCHAR(32),
    FOU_CODEPOSTAL  INTEGER,
    FOU_VILLE       VARCHAR(26),
    FOU_CONTACT     VARCHAR(30),
    FOU_TELEPHONE   VARCHAR(14),
    FOU_TELCOM      VARCHAR(14),
    FOU_FAX         VARCHAR(14),
    FOU_MAIL        VARCHAR(50),
    FOU_NOCLIENT    VARCHAR(20),
    FOU_CAHT        DOUBLE PRECISION,
    FOU_CATTC       DOUBLE PRECISION,
    FOU_LUNDI       CHAR(1),
    FOU_MARDI       CHAR(1),
    FOU_MERCREDI    CHAR(1),
    FOU_JEUDI       CHAR(1),
    FOU_VENDREDI    CHAR(1),
    FOU_SAMEDI      CHAR(1),
    FOU_DIMANCHE    CHAR(1),
    CONSTRAINT PK_FOURNISSEUR PRIMARY KEY (FOU_ID)
);

/* ======================================================================
   Contracts and orders
   ====================================================================== */

-- MARCHE: supply contracts ('GC' group purchasing, 'AM' other contract).
CREATE TABLE MARCHE (
    MAR_ID       INTEGER NOT NULL,
    MAR_CODE     VARCHAR(3) NOT NULL,
    MAR_LIBELLE  VARCHAR(30) NOT NULL,
    MAR_DEBUT    TIMESTAMP NOT NULL,
    MAR_FIN      TIMESTAMP NOT NULL,
    MAR_TYPE     CHAR(2) NOT NULL,
    MAR_ED       CHAR(1),
    CONSTRAINT PK_MARCHE PRIMARY KEY (MAR_ID)
);

-- PAA: purchases planned under a contract, one row per contract and
-- article, with the quantity and value bought so far and an optional
-- replacement supplier.
CREATE TABLE PAA (
    MAR_ID        INTEGER NOT NULL,
    ART_ID        INTEGER NOT NULL,
    FOU_ID        INTEGER NOT NULL,
    PAA_REFFOU    VARCHAR(13),
    PAA_PAA       DOUBLE PRECISION,
    PAA_PU        DOUBLE PRECISION,
    PAA_CUMULQTE  DOUBLE PRECISION,
    PAA_CUMULVAL  DOUBLE PRECISION,
    PAA_IDFOU2    INTEGER,
    PAA_DATEFOU2  TIMESTAMP,
    PAA_FOUED     INTEGER,
    CONSTRAINT PK_PAA PRIMARY KEY (MAR_ID, ART_ID)
);

-- COMMANDE: orders. CDE_ID is year * 100000 + a sequence drawn by the
-- program from GEN_COMMANDE_ID (no trigger). CDE_ETAT: 'A' pending,
-- 'V' validated, 'S' settled.
CREATE TABLE COMMANDE (
    CDE_ID       INTEGER NOT NULL,
    FOU_ID       INTEGER NOT NULL,
    CDE_ETAT     CHAR(1),
    CDE_DATE     TIMESTAMP,
    CDE_COMPTE1  INTEGER,
    CDE_COMPTE2  INTEGER,
    CONSTRAINT PK_COMMANDE PRIMARY KEY (CDE_ID)
);

-- LIGNECDE: order lines, one per order, article and delivery date.
CREATE TABLE LIGNECDE (
    CDE_ID           INTEGER NOT NULL,
    ART_ID           INTEGER NOT NULL,
    LIG_QTECDE       DOUBLE PRECISION,
    LIG_DATE         TIMESTAMP NOT NULL,
    LIG_PU           DOUBLE PRECISION,
    LIG_QTELIVREE    DOUBLE PRECISION,
    LIG_DATE2        TIMESTAMP,
    LIG_ETAT         CHAR(1),
    LIG_OBSERVATION  VARCHAR(50),
    LIG_REFFOU       VARCHAR(13),
    CONSTRAINT PK_LIGNECDE PRIMARY KEY (CDE_ID, ART_ID, LIG_DATE)
);

/* ======================================================================
   Stock movements and their archive
   ====================================================================== */

-- MOUVEMENT: stock movements of the year (entries 'E', exits 'S',
-- corrections and adjustments 'C'). MVT_ID follows the order in which the
-- movements were recorded and restarts at 1 after each year-end closing.
CREATE TABLE MOUVEMENT (
    MVT_ID            INTEGER NOT NULL,
    MVT_DATE          TIMESTAMP NOT NULL,
    ART_ID            INTEGER NOT NULL,
    ACT_ID            SMALLINT NOT NULL,
    FOU_ID            INTEGER,
    MAR_ID            INTEGER,
    CDE_ID            INTEGER,
    MVT_TYPE          CHAR(1) NOT NULL,
    MVT_TYPECORR      CHAR(1),
    MVT_MVT_ID        INTEGER,
    MVT_TYPESORTIE    CHAR(1),
    MVT_NATURESORTIE  VARCHAR(25),
    MVT_QUANTITE      DOUBLE PRECISION NOT NULL,
    MVT_PU            DOUBLE PRECISION,
    MVT_TVA           NUMERIC(4,2) NOT NULL,
    MVT_TAXEP         NUMERIC(4,2),
    MVT_TAXEM         DOUBLE PRECISION,
    MVT_RRR           NUMERIC(9,2),
    MVT_ESCOMPTE      NUMERIC(9,2),
    MVT_GRATUIT       CHAR(1),
    MVT_SANSTAXE      CHAR(1),
    MVT_PUTTC         DOUBLE PRECISION,
    MVT_TOTTTC        DOUBLE PRECISION,
    MVT_STOCKINI      DOUBLE PRECISION,
    MVT_COMM          VARCHAR(256),
    MVT_OBSERVATION   VARCHAR(30),
    MVT_ONILAIT       CHAR(1),
    MVT_EDFART        CHAR(1),
    MVT_EDFFOU        CHAR(1),
    MVT_EDFCJ         CHAR(1),
    MVT_EDFCA         CHAR(1),
    MVT_DATEFCJ       TIMESTAMP,
    CONSTRAINT PK_MOUVEMENT PRIMARY KEY (MVT_ID)
);

-- The movements of one article in movement order: the running-stock replay and the
-- last price read them.
CREATE INDEX IDX_MOUVEMENT_ARTICLE ON MOUVEMENT (ART_ID, MVT_ID);

-- HISTORIQUE: movements of the closed years, copied at each year-end
-- closing with the labels of their article, unit, supplier and contract so
-- that they stay readable after those change.
CREATE TABLE HISTORIQUE (
    HIS_DATE          TIMESTAMP NOT NULL,
    HIS_NUMMVT        INTEGER NOT NULL,
    HIS_ANNEE         SMALLINT NOT NULL,
    HIS_ARTCODE       VARCHAR(6) NOT NULL,
    HIS_ARTLIBELLE    VARCHAR(30),
    ACT_ID            SMALLINT NOT NULL,
    HIS_FOU           VARCHAR(32),
    HIS_MARCODE       VARCHAR(3),
    HIS_MARLIBELLE    VARCHAR(30),
    HIS_TYPE          CHAR(1) NOT NULL,
    HIS_TYPECORR      CHAR(1),
    HIS_HIS_ID        INTEGER,
    HIS_TYPESORTIE    CHAR(1),
    HIS_NATURESORTIE  VARCHAR(25),
    HIS_QUANTITE      DOUBLE PRECISION NOT NULL,
    HIS_UNITE         VARCHAR(10),
    HIS_PU            DOUBLE PRECISION,
    HIS_TVA           NUMERIC(4,2) NOT NULL,
    HIS_TAXEP         NUMERIC(4,2),
    HIS_TAXEM         DOUBLE PRECISION,
    HIS_GRATUIT       CHAR(1),
    HIS_RRR           NUMERIC(4,2),
    HIS_ESCOMPTE      NUMERIC(4,2),
    HIS_STOCKINI      DOUBLE PRECISION,
    HIS_OBSERVATION   VARCHAR(30),
    HIS_ONILAIT       CHAR(1),
    HIS_COPIE         CHAR(1),
    CONSTRAINT PK_HISTORIQUE PRIMARY KEY (HIS_DATE, HIS_NUMMVT, HIS_ANNEE)
);

/* ======================================================================
   Diners and headcounts
   ====================================================================== */

-- CATEGORIE: diner categories. Type '1' are the fixed pupil categories
-- (official codes), '2' free categories, '4' higher-studies categories.
-- CAT_REGIME: 'F' flat rate, 'T' ticket.
CREATE TABLE CATEGORIE (
    CAT_CODE     SMALLINT NOT NULL,
    CAT_TYPE     CHAR(1),
    CAT_LIBELLE  VARCHAR(15),
    CAT_REGIME   CHAR(1) NOT NULL,
    CAT_TARIF    NUMERIC(9,3),
    CAT_ONILAIT  CHAR(1) NOT NULL,
    CONSTRAINT PK_CATEGORIE PRIMARY KEY (CAT_CODE)
);

-- EFFECTIF: headcounts per category and activity. 'T' rows hold the
-- theoretical midday and evening headcounts (one per category and
-- activity, EFF_DATE is the date of the last change, empty on a new
-- database). 'J' rows hold the real headcounts of one day. EFF_DATE is
-- nullable, so the uniqueness below is a constraint rather than a key.
CREATE TABLE EFFECTIF (
    EFF_TYPE     CHAR(1) NOT NULL,
    CAT_CODE     SMALLINT NOT NULL,
    ACT_ID       SMALLINT NOT NULL,
    EFF_NBTMIDI  INTEGER,
    EFF_NBTSOIR  INTEGER,
    EFF_NBRMIDI  INTEGER,
    EFF_NBRSOIR  INTEGER,
    EFF_DATE     TIMESTAMP,
    CONSTRAINT U_EFFECTIF UNIQUE (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE)
);

-- JOURSREELS: real working days per activity, period (1 to 3) and month
-- rank within the period.
CREATE TABLE JOURSREELS (
    ACT_ID        SMALLINT NOT NULL,
    JRF_NUMPER    SMALLINT NOT NULL,
    JRF_NUMMOIS   SMALLINT NOT NULL,
    JRF_NBJRMOIS  SMALLINT,
    CONSTRAINT PK_JOURSREELS PRIMARY KEY (ACT_ID, JRF_NUMPER, JRF_NUMMOIS)
);

/* ======================================================================
   Budget and revenue
   ====================================================================== */

-- BUDGET: revenue forecasts. Number 0 is the forecast of the exercise
-- year: gross and net amounts of the eight revenue lines, deductions,
-- fixed accounts to deduct and percentages.
CREATE TABLE BUDGET (
    BUD_NUM         SMALLINT NOT NULL,
    BUD_MBIIE       DOUBLE PRECISION,
    BUD_MBDP        DOUBLE PRECISION,
    BUD_MBPE        DOUBLE PRECISION,
    BUD_MBCO        DOUBLE PRECISION,
    BUD_MBRF        DOUBLE PRECISION,
    BUD_MBVF        DOUBLE PRECISION,
    BUD_MBON        DOUBLE PRECISION,
    BUD_MBAR        DOUBLE PRECISION,
    BUD_MNIIE       DOUBLE PRECISION,
    BUD_MNDP        DOUBLE PRECISION,
    BUD_MNPE        DOUBLE PRECISION,
    BUD_MNCO        DOUBLE PRECISION,
    BUD_MNRF        DOUBLE PRECISION,
    BUD_MNVF        DOUBLE PRECISION,
    BUD_RCT         DOUBLE PRECISION,
    BUD_FCSH        DOUBLE PRECISION,
    BUD_CUCF        DOUBLE PRECISION,
    BUD_CUCFAJOUT   DOUBLE PRECISION,
    BUD_CUCFDED     DOUBLE PRECISION,
    BUD_CNGLOBAL    DOUBLE PRECISION,
    BUD_CN6011      DOUBLE PRECISION,
    BUD_PAIR        DOUBLE PRECISION,
    BUD_TROUSSEAUX  DOUBLE PRECISION,
    BUD_REPAS       DOUBLE PRECISION,
    BUD_VERSFORFD   DOUBLE PRECISION,
    BUD_POURI       NUMERIC(4,2),
    BUD_POURFCSH    NUMERIC(4,2),
    BUD_POURSGI     NUMERIC(4,2),
    BUD_POURSGCO    NUMERIC(4,2),
    BUD_POURSGDP    NUMERIC(4,2),
    BUD_POURSGRE    NUMERIC(4,2),
    BUD_POURSGVF    NUMERIC(4,2),
    BUD_DATE        TIMESTAMP NOT NULL,
    CONSTRAINT PK_BUDGET PRIMARY KEY (BUD_NUM)
);

-- COMPTE: other accounts to deduct from a forecast, with their forecast
-- and realised amounts.
CREATE TABLE COMPTE (
    BUD_NUM      SMALLINT NOT NULL,
    CPT_LIBELLE  VARCHAR(10) NOT NULL,
    CPT_BUDGET   DOUBLE PRECISION,
    CPT_RECETTE  DOUBLE PRECISION,
    CONSTRAINT PK_COMPTE PRIMARY KEY (BUD_NUM, CPT_LIBELLE)
);

-- RECETTE: realised revenue. Row 0: the figures of the year, row 9: the same
-- with the net amounts in the gross columns.
CREATE TABLE RECETTE (
    RCP_NUMPER      SMALLINT NOT NULL,
    RCP_MTIIE       DOUBLE PRECISION,
    RCP_MTDP        DOUBLE PRECISION,
    RCP_MTPE        DOUBLE PRECISION,
    RCP_MTCO        DOUBLE PRECISION,
    RCP_MTRF        DOUBLE PRECISION,
    RCP_MTVF        DOUBLE PRECISION,
    RCP_MTON        DOUBLE PRECISION,
    RCP_MTAR        DOUBLE PRECISION,
    RCP_MNIIE       DOUBLE PRECISION,
    RCP_MNDP        DOUBLE PRECISION,
    RCP_MNPE        DOUBLE PRECISION,
    RCP_MNCO        DOUBLE PRECISION,
    RCP_MNRF        DOUBLE PRECISION,
    RCP_MNVF        DOUBLE PRECISION,
    RCP_MNON        DOUBLE PRECISION,
    RCP_MNAR        DOUBLE PRECISION,
    RCP_RCT         DOUBLE PRECISION,
    RCP_FCSH        DOUBLE PRECISION,
    RCP_CUCF        DOUBLE PRECISION,
    RCP_CUCFAJOUT   DOUBLE PRECISION,
    RCP_CUCFDED     DOUBLE PRECISION,
    RCP_CNGLOBAL    DOUBLE PRECISION,
    RCP_CN6011      DOUBLE PRECISION,
    RCP_PAIR        DOUBLE PRECISION,
    RCP_TROUSSEAUX  DOUBLE PRECISION,
    RCP_REPAS       DOUBLE PRECISION,
    RCP_VERSFORFD   DOUBLE PRECISION,
    CONSTRAINT PK_RECETTE PRIMARY KEY (RCP_NUMPER)
);

-- RECETTEMENSUELLE: realised revenue per period and month rank for the
-- lines PE, CO, AR and RF.
CREATE TABLE RECETTEMENSUELLE (
    RCM_NUMPER   SMALLINT NOT NULL,
    RCM_NUMMOIS  SMALLINT NOT NULL,
    RCM_MBPE     DOUBLE PRECISION,
    RCM_MBCO     DOUBLE PRECISION,
    RCM_MBAR     DOUBLE PRECISION,
    RCM_MBRF     DOUBLE PRECISION,
    CONSTRAINT PK_RECETTEMENSUELLE PRIMARY KEY (RCM_NUMPER, RCM_NUMMOIS)
);

-- JOURSTHEORIQUES: theoretical operating days per period (1 to 3) and
-- month rank within the period.
CREATE TABLE JOURSTHEORIQUES (
    JTF_NUMPER    SMALLINT NOT NULL,
    JTF_NUMMOIS   SMALLINT NOT NULL,
    JTF_NBJTMOIS  SMALLINT,
    CONSTRAINT PK_JOURSTHEORIQUES PRIMARY KEY (JTF_NUMPER, JTF_NUMMOIS)
);

/* ======================================================================
   Daily consumption sheets
   ====================================================================== */

-- FCJ: daily consumption sheets, one per day: consumption, stock value,
-- cumulative meals and days, food credit (per revenue line, or as one
-- total in FCJ_CREDNOU). FCJ_ID restarts at 1 after each year-end closing.
CREATE TABLE FCJ (
    FCJ_ID          SMALLINT NOT NULL,
    FCJ_DATE        TIMESTAMP NOT NULL,
    FCJ_CONSOJOUR   DOUBLE PRECISION,
    FCJ_STOCK       DOUBLE PRECISION,
    FCJ_CONSO       DOUBLE PRECISION,
    FCJ_NBREPMIDI   INTEGER,
    FCJ_NBREPSOIR   INTEGER,
    FCJ_NBJFINTRIM  SMALLINT,
    FCJ_NBJADATE    SMALLINT,
    FCJ_CREDNOUF    DOUBLE PRECISION,
    FCJ_CREDNOUPE   DOUBLE PRECISION,
    FCJ_CREDNOUCO   DOUBLE PRECISION,
    FCJ_CREDNOURF   DOUBLE PRECISION,
    FCJ_CREDNOUVF   DOUBLE PRECISION,
    FCJ_CREDNOUON   DOUBLE PRECISION,
    FCJ_CREDNOUAR   DOUBLE PRECISION,
    FCJ_ENTREE_ED   DOUBLE PRECISION,
    FCJ_ENTREE_NED  DOUBLE PRECISION,
    FCJ_CREDNOU     DOUBLE PRECISION,
    CONSTRAINT PK_FCJ PRIMARY KEY (FCJ_ID),
    CONSTRAINT U_FCJ_DATE UNIQUE (FCJ_DATE)
);

-- MENU: dishes of a daily sheet, per meal type (1 breakfast, 2 lunch,
-- 3 snack, 4 dinner, 5 others) and line.
CREATE TABLE MENU (
    FCJ_ID         SMALLINT NOT NULL,
    MEN_TYPEREPAS  SMALLINT NOT NULL,
    MEN_NUMLIGNE   SMALLINT NOT NULL,
    MEN_PLAT       VARCHAR(40),
    CONSTRAINT PK_MENU PRIMARY KEY (FCJ_ID, MEN_TYPEREPAS, MEN_NUMLIGNE)
);

/* ======================================================================
   Generators and key triggers
   ====================================================================== */

CREATE GENERATOR GEN_ACTIVITE_ID;
CREATE GENERATOR GEN_UNITE_ID;
CREATE GENERATOR GEN_LOCALISATION_ID;
CREATE GENERATOR GEN_TAXE_ID;
CREATE GENERATOR GEN_TAXEM_ID;
CREATE GENERATOR GEN_ONILAIT_ID;
CREATE GENERATOR GEN_ARTICLE_ID;
CREATE GENERATOR GEN_FOURNISSEUR_ID;
CREATE GENERATOR GEN_MARCHE_ID;
-- Order numbers: set to year * 100000 at the first start and at each
-- year-end closing. The program draws the next number itself.
CREATE GENERATOR GEN_COMMANDE_ID;
CREATE GENERATOR GEN_MOUVEMENT_ID;
CREATE GENERATOR GEN_FCJ_ID;

SET TERM ^ ;

CREATE TRIGGER ACTIVITE_BI FOR ACTIVITE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ACT_ID IS NULL) THEN NEW.ACT_ID = GEN_ID(GEN_ACTIVITE_ID, 1);
END^

CREATE TRIGGER UNITE_BI FOR UNITE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.UNI_ID IS NULL) THEN NEW.UNI_ID = GEN_ID(GEN_UNITE_ID, 1);
END^

CREATE TRIGGER LOCALISATION_BI FOR LOCALISATION ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.LOC_ID IS NULL) THEN NEW.LOC_ID = GEN_ID(GEN_LOCALISATION_ID, 1);
END^

CREATE TRIGGER TAXE_BI FOR TAXE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.TAX_ID IS NULL) THEN NEW.TAX_ID = GEN_ID(GEN_TAXE_ID, 1);
END^

CREATE TRIGGER TAXEM_BI FOR TAXEM ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.TXM_ID IS NULL) THEN NEW.TXM_ID = GEN_ID(GEN_TAXEM_ID, 1);
END^

CREATE TRIGGER ONILAIT_BI FOR ONILAIT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.LAI_ID IS NULL) THEN NEW.LAI_ID = GEN_ID(GEN_ONILAIT_ID, 1);
END^

CREATE TRIGGER ARTICLE_BI FOR ARTICLE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ART_ID IS NULL) THEN NEW.ART_ID = GEN_ID(GEN_ARTICLE_ID, 1);
END^

CREATE TRIGGER FOURNISSEUR_BI FOR FOURNISSEUR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.FOU_ID IS NULL) THEN NEW.FOU_ID = GEN_ID(GEN_FOURNISSEUR_ID, 1);
END^

CREATE TRIGGER MARCHE_BI FOR MARCHE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.MAR_ID IS NULL) THEN NEW.MAR_ID = GEN_ID(GEN_MARCHE_ID, 1);
END^

CREATE TRIGGER MOUVEMENT_BI FOR MOUVEMENT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.MVT_ID IS NULL) THEN NEW.MVT_ID = GEN_ID(GEN_MOUVEMENT_ID, 1);
END^

CREATE TRIGGER FCJ_BI FOR FCJ ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.FCJ_ID IS NULL) THEN NEW.FCJ_ID = GEN_ID(GEN_FCJ_ID, 1);
END^

SET TERM ; ^

COMMIT;

/* ======================================================================
   Rows of a new database
   ====================================================================== */

-- Parameters: no year, working date or periods yet (the first start sets
-- them). The other values are those the first start would write.
INSERT INTO PARAMETRE (PAR_ANNEE, PAR_DEBUTANNEE, PAR_DATETRAVAIL,
    PAR_PERIODE1DEBUT, PAR_PERIODE1FIN, PAR_PERIODE2DEBUT, PAR_PERIODE2FIN,
    PAR_PERIODE3DEBUT, PAR_PERIODE3FIN, PAR_NBDEC, TVA_ID, PAR_RENUM,
    PAR_SAUVECONFIG, PAR_DATEEFF, PAR_DATEINV, PAR_ACHATM, PAR_ACHATP)
VALUES (NULL, 'O', NULL,
    NULL, NULL, NULL, NULL,
    NULL, NULL, 2, 1, 'N',
    'N', NULL, NULL, 15.00, 15.00);

-- Establishment: placeholder code, food activity current, weighted
-- average price valuation, data takeover not yet answered, all totals and
-- counters at zero.
INSERT INTO ETABLISSEMENT (ETA_CODE, ETA_CVS, ACT_ID, ETA_RECUP,
    ETA_STOCKTTCINI, ETA_STOCKPMP, ETA_STOCKDP, ETA_ENTREE_ED,
    ETA_ENTREE_NED, ETA_NOFCONSAUTRE)
VALUES ('00000000', '2', 1, 'N',
    0, 0, 0, 0,
    0, 0);

-- The food activity.
INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, ACT_SORTIEAUTRE,
    ACT_MOIS, ACT_CREDITBUDNET, ACT_RECETTENET, ACT_CREDITBUDTHE,
    ACT_DIFFBUDREC, ACT_BUDNOUJOUR)
VALUES (1, 'GESTION ALIMENTAIRE', 0, 0,
    1, 0, 0, 0,
    0, 0);
SET GENERATOR GEN_ACTIVITE_ID TO 1;

-- The permanent VAT rate (row 1), the default VAT of a new database.
INSERT INTO TAXE (TAX_ID, TAX_LIBELLE, TAX_TAUX) VALUES (1, 'TVA 5,50', 5.50);
SET GENERATOR GEN_TAXE_ID TO 1;

-- The fixed pupil categories, all by ticket until chosen at a flat rate,
-- each with its theoretical headcount row for the food activity.
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (2, '1', 'DEMI-PENSION', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (21, '1', 'DEMI-PENSION 1J', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (22, '1', 'DEMI-PENSION 2J', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (23, '1', 'DEMI-PENSION 3J', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (24, '1', 'DEMI-PENSION 4J', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (25, '1', 'DEMI-PENSION 5J', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (26, '1', 'DEMI-PENSION 6J', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (3, '1', 'INTERNE', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (4, '1', 'INTERNE-EXTERNE', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (7, '1', 'DEMI-INTERNE', 'T', NULL, 'O');
INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, CAT_TARIF, CAT_ONILAIT)
    VALUES (8, '1', 'INTERNE WE', 'T', NULL, 'O');

INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 2, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 21, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 22, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 23, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 24, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 25, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 26, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 3, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 4, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 7, 1);
INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 8, 1);

-- The regulated milk-subsidy categories, keys drawn in this order.
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IA', 'Lait nature traité thermiquement',
    0.1815, 'Litre', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IAZ', 'Lait nature traité thermiquement en 20 cl (ZEP REP ZUS)',
    0.13541, '20 cl', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IB', 'Lait traité thermiquement chocolaté additionné jus de fruits ou aromatisé',
    0.1815, 'Litre', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IBZ', 'Lait traité therm. chocolaté, jus fruits ou aromatisé, 20 cl (ZEP REP ZUS)',
    0.12461, '20 cl', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IC', 'Produits à base de lait fermenté',
    0.1815, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('II', 'Produits à base de lait',
    0.1634, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('III', 'Fromages frais et transformés',
    0.5445, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IV', '"Grana Padano" et "Parmigiano Reggiano"',
    1.6314, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('V', 'Fromages ne relevant pas des catégories III et IV',
    1.3885, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IAB', 'Lait nature Bio traité thermiquement',
    0.3315, 'Litre', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IABZ', 'Lait nature Bio traité thermiquement en 20 cl (ZEP REP ZUS)',
    0.16541, '20 cl', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IBB', 'Lait Bio traité thermiquement, chocolaté, + jus de fruits ou aromatisé',
    0.3015, 'Litre', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IBBZ', 'Lait Bio traité therm. choc., jus fruits ou arom., 20 cl (ZEP REP ZUS)',
    0.14861, '20 cl', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('ICB', 'Produits à base de lait fermenté Bio',
    0.3015, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IIB', 'Produits à base de lait Bio',
    0.2634, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IIIB', 'Fromages frais et transformés Bio',
    0.9945, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('IVB', '"Grana Padano" et "Parmigiano Reggiano Bio"',
    2.6314, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO ONILAIT (LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, LAI_REGL,
    LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2,
    LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3)
VALUES ('VB', 'Fromages Bio ne relevant pas des catégories III et IV',
    2.3885, 'Kg', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- Schema version: the milk-subsidy categories are the current list.
INSERT INTO VERSIONS_BASE (VERSION) VALUES ('5.0');

COMMIT;
